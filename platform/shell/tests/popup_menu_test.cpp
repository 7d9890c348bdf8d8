/*
 * Tests the pop-up menu functions with no menu on screen: a responder answers in the user's place.
 * `chooses` installs it for its own lifetime and records what it was shown, tray_menu() builds the
 * common menu, and menu_window collects the commands sent to it.
 */
#include "platform/shell/popup_menu.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

#include "platform/shell/window_message.h"

namespace {

// bind_message is given the handler's name as text, hence Q_INVOKABLE.
class menu_window : public QWidget {
    Q_OBJECT
  public:
    std::vector<quint32> commands;
    Q_INVOKABLE void ue_command(quint32 wparam, qint32 /*lparam*/) { commands.push_back(wparam); }
};

// The responder holds `this`, so the object must stay in place until its destructor clears the
// responder. Only one should live at a time, as either destructor would clear the responder for
// both.
struct chooses {
    explicit chooses(qint32 id) {
        set_popup_menu_responder([this, id](const popup_menu& menu, const QPoint& at) {
            shown = menu.items;
            where = at;
            return id;
        });
    }
    ~chooses() { set_popup_menu_responder({}); }
    std::vector<popup_menu_item> shown;
    QPoint where;
};

qint32 tray_menu() {
    const qint32 menu = createpopupmenu();
    appendmenu(menu, mf_string, 1, QStringLiteral("显示主窗口"));
    appendmenu(menu, mf_separator, 0, QString());
    appendmenu(menu, mf_grayed, 2, QStringLiteral("用户登录"));
    appendmenu(menu, mf_string, 3, QStringLiteral("退出系统"));
    return menu;
}

}  // namespace

TEST(popup_menu, answers_the_chosen_item_in_its_order) {
    chooses user(3);
    const qint32 menu = tray_menu();
    EXPECT_EQ(trackpopupmenu(menu, tpm_returncmd, 40, 50, 0, nullptr, 0), 3);
    ASSERT_EQ(user.shown.size(), 4u);
    EXPECT_EQ(user.shown[3].text, "退出系统");
    EXPECT_EQ(user.where, QPoint(40, 50));
    EXPECT_EQ(destroymenu(menu), 1);
    // The handle is dead after destroymenu: showing it answers 0 and appending to it fails.
    EXPECT_EQ(trackpopupmenu(menu, tpm_returncmd, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(appendmenu(menu, mf_string, 4, QStringLiteral("x")), 0);
}

TEST(popup_menu, a_disabled_item_or_a_dismissed_menu_chooses_nothing) {
    const qint32 menu = tray_menu();
    // 2 is greyed, 0 dismisses the menu, 99 isn't in it.
    for (qint32 id : {2, 0, 99}) {
        chooses user(id);
        EXPECT_EQ(trackpopupmenu(menu, tpm_returncmd, 0, 0, 0, nullptr, 0), 0) << id;
    }
    destroymenu(menu);
}

TEST(popup_menu, without_returncmd_the_choice_goes_to_the_window_as_a_command) {
    menu_window w;
    bind_message(&w, wm_command, "ue_command");
    const qint32 menu = tray_menu();
    {
        chooses user(1);
        EXPECT_EQ(trackpopupmenu(menu, 0, 0, 0, 0, &w, 0), 1);
    }
    {
        chooses user(0);
        EXPECT_EQ(trackpopupmenu(menu, 0, 0, 0, 0, &w, 0), 0);
    }
    // One command only: the dismissed menu sent nothing.
    EXPECT_EQ(w.commands, std::vector<quint32>{1});
    destroymenu(menu);
}

TEST(popup_menu, items_of_a_sub_menu_can_be_chosen) {
    const qint32 sub = createpopupmenu();
    appendmenu(sub, mf_string, 21, QStringLiteral("顺序"));
    const qint32 menu = createpopupmenu();
    // The id of an mf_popup item is the sub-menu's handle.
    appendmenu(menu, mf_popup, sub, QStringLiteral("播放模式"));
    chooses user(21);
    EXPECT_EQ(trackpopupmenu(menu, tpm_returncmd, 0, 0, 0, nullptr, 0), 21);
    destroymenu(menu);
    destroymenu(sub);
}

TEST(popup_menu, getcursorpos_fills_the_point) {
    pqx_s_point p{-1, -1};
    EXPECT_NE(getcursorpos(p), 0u);
    EXPECT_EQ(QPoint(p.x, p.y), QCursor::pos());
}

#include "popup_menu_test.moc"
