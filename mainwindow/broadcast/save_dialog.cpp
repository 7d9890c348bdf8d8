/*
 * Asks for the export's file name through an installed responder if there is one, otherwise
 * through Qt's own dialog; a cancelled dialog leaves the caller's pathname untouched.
 */
#include "mainwindow/broadcast/save_dialog.h"

#include <QFileDialog>

namespace {

save_dialog_responder& responder() {
    static save_dialog_responder r;
    return r;
}

}  // namespace

int getfilesavename(QWidget* parent, const QString& title, QString& pathname, const QString& filter) {
    if (responder())
        return responder()(title, pathname);
    const QString chosen = QFileDialog::getSaveFileName(parent, title, QString(), filter);
    if (chosen.isEmpty())
        return 0;
    pathname = chosen;
    return 1;
}

void set_save_dialog_responder(save_dialog_responder r) {
    responder() = std::move(r);
}
