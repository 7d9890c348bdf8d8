/*
 * Starts an outside program, or hands the call to an installed responder in its place.
 */
#include "platform/shell/run_program.h"

#include <QProcess>

namespace {

std::function<bool(const QString&, const QStringList&)>& responder() {
    static std::function<bool(const QString&, const QStringList&)> r;
    return r;
}

}  // namespace

bool run_program(const QString& program, const QStringList& arguments) {
    // Asked before the empty check, so the responder sees an empty program name too.
    if (responder())
        return responder()(program, arguments);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

void set_run_program_responder(std::function<bool(const QString&, const QStringList&)> r) {
    responder() = std::move(r);
}
