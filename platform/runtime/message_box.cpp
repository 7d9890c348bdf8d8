#include "platform/runtime/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/runtime/termination.h"
#include "platform/runtime/unattended.h"
#include "platform/runtime/window_manager.h"

namespace {

message_box_responder& responder() {
    static message_box_responder r;
    return r;
}

std::vector<QMessageBox::StandardButton> buttons_of(mb_buttons b) {
    switch (b) {
        case mb_buttons::ok:
            return {QMessageBox::Ok};
        case mb_buttons::okcancel:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case mb_buttons::yesno:
            return {QMessageBox::Yes, QMessageBox::No};
        case mb_buttons::yesnocancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case mb_buttons::retrycancel:
            return {QMessageBox::Retry, QMessageBox::Cancel};
        case mb_buttons::abortretryignore:
            return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon icon_of(mb_icon i) {
    switch (i) {
        case mb_icon::information:
            return QMessageBox::Information;
        case mb_icon::stopsign:
            return QMessageBox::Critical;
        case mb_icon::exclamation:
            return QMessageBox::Warning;
        case mb_icon::question:
            return QMessageBox::Question;
        case mb_icon::none:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// A box that offers neither Cancel nor a lone OK waits for one of its buttons: Esc and the close box do
// nothing, so a question is never answered by accident ("No" to "save?" would throw edits away).
class answer_required : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            return e->ignore(), true;
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
            return static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
        return false;
    }
};

// The window manager draws the title in a bold face between the frame's icon and its close button and
// cuts what doesn't fit there: the box is at least that wide. Called once the box is filled, as a
// change of its icon or text lays it out anew.
void fit_title(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int wide = fm.horizontalAdvance(box.windowTitle()) + 5 * fm.height();
    grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

bool needs_an_answer(mb_buttons b) {
    return b == mb_buttons::yesno || b == mb_buttons::abortretryignore;
}

}  // namespace

int messagebox(const QString& title, const QString& text, mb_icon icon, mb_buttons buttons,
               int default_button) {
    const auto choices = buttons_of(buttons);
    if (default_button < 1 || default_button > static_cast<int>(choices.size()))
        default_button = 1;
    // At the session's end nobody is there to answer: the box counts as closed without a choice.
    if (termination_requested())
        return static_cast<int>(choices.size());
    if (unattended()) {
        unattended_notice(title, text, icon);
        return default_button;
    }
    if (responder())
        return responder()({title, text, icon, buttons, default_button});

    QMessageBox box(icon_of(icon), title, text, QMessageBox::NoButton, opener_window());
    for (auto b : choices)
        box.addButton(b);
    box.setDefaultButton(choices[default_button - 1]);
    fit_title(box);
    answer_required filter;
    if (needs_an_answer(buttons))
        box.installEventFilter(&filter);
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == chosen)
            return static_cast<int>(i) + 1;
    // Closed by Escape or the window's close button: the last button (Cancel) or OK alone.
    return static_cast<int>(choices.size());
}

void show_message(const QString& title, const QString& text, mb_icon icon) {
    if (responder()) {
        message_box_call call{title, text, icon, mb_buttons::ok, 1};
        call.waits = false;
        responder()(call);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<QMessageBox*>(w);
        if (open && open->isVisible() && open->property("tolvane_notice").toBool() &&
            open->windowTitle() == title && open->text() == text) {
            open->raise();
            return;
        }
    }
    // Not a child of the window it belongs to: the notice outlives that window.
    QWidget* opener = opener_window();
    auto* box = new QMessageBox(icon_of(icon), title, text, QMessageBox::Ok);
    box->setProperty("tolvane_notice", true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    fit_title(*box);
    // Nobody asked for it: it comes up in front of the program's windows and leaves the keys where they
    // are, with a person typing elsewhere.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    set_owner(box, opener);
    box->show();
}

void set_message_box_responder(message_box_responder r) {
    responder() = std::move(r);
}
