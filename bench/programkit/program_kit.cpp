/*
 * Sets up a private installation for the program's own start-up to run on, and lets a benchmark
 * run its own executable again to collect figures. install_default lays down the files, the
 * database, the registry entry and the online state, so it comes before open_main_window.
 * child_report and child_figures are the two ends of a line protocol on standard output, tied
 * together by child_mark.
 */
#include "bench/programkit/program_kit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "app/installation.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/registry_store.h"
#include "platform/shell/connection_state.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

bool install_default(test_env& env) {
    const QDir source(QStringLiteral(TOLVANE_DATA_DIR));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = env.data_folder() + QLatin1Char('/') + source.relativeFilePath(from);
        // QFile::copy creates no folders and doesn't overwrite, so the target's folder is made
        // first.
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    transaction setup;
    // The chain stops at the first failing step, before the registry or the connection probe is
    // touched.
    if (!env.connect(setup) ||
        !schema::install(setup, password_form::hash(QStringLiteral("admin"), password_form::fastest())) ||
        !test_env::run_script(
            setup, QStringLiteral("update bc_t_parm set parmvalue = 'Bench' where parmid in (3, 4)"))) {
        std::fprintf(stderr, "database set-up failed: %s\n", qPrintable(setup.sqlerrtext));
        return false;
    }
    setup.disconnect();
    registryset(installation::syspath_key, QStringLiteral("SYSPath"), env.data_folder());
    appear_online();
    return true;
}

void appear_online() {
    set_connection_probe([](quint32& flags) {
        flags = internet_connection_lan;
        return true;
    });
}

bc_w_main* open_main_window(vexlo& application) {
    if (!application.open() || !application.main_window()) {
        std::fprintf(stderr, "the start-up did not reach the main window\n");
        return nullptr;
    }
    bc_w_main* w = application.main_window();
    if (!QTest::qWaitForWindowExposed(w, 5000)) {
        std::fprintf(stderr, "the window was not shown\n");
        return nullptr;
    }
    return w;
}

namespace {

// An array rather than a pointer, so that sizeof counts the text: 14 with the closing null, hence
// 13 characters to skip.
const char child_mark[] = "child figure ";

}  // namespace

std::map<std::string, double> child_figures(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const QString how = arguments.join(QLatin1Char(' '));
    // A copy that could not start also ends up here, not only one still running after two minutes.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(5000);
        std::fprintf(stderr, "the copy run with %s did not end\n", qPrintable(how));
        return {};
    }
    std::map<std::string, double> figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(child_mark)) {
            // "child figure open 12.500" leaves "open" and "12.500"; a name with a space gives
            // three parts and is dropped.
            const QList<QByteArray> parts = line.mid(qsizetype(sizeof child_mark) - 1).split(' ');
            if (parts.size() == 2)
                figures[parts[0].toStdString()] = parts[1].toDouble();
        } else if (!line.isEmpty()) {
            std::printf("%s\n", line.constData());
        }
    }
    // Checked after the output is passed on, so a failed copy's messages still show while its
    // figures are discarded.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the copy run with %s failed (status %d)\n", qPrintable(how), child.exitCode());
        return {};
    }
    return figures;
}

void child_report(const char* name, double value) {
    std::printf("%s%s %.3f\n", child_mark, name, value);
    // Standard output into a pipe is buffered, so an unflushed figure would be lost if the copy
    // crashed later.
    std::fflush(stdout);
}
