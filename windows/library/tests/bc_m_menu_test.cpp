/*
 * Tests the pop-up menus of bc_m_menu without showing one. A responder set in the fixture takes
 * the place of the operator: it records what a menu offers, where and in which style, and answers
 * with the item named in `choose`. The owner window notes which of its events ran. The moc include
 * at the end is needed because that class is declared with Q_OBJECT in a .cpp file.
 */
#include <QPushButton>
#include <QWidget>

#include "platform/shell/popup_menu.h"
#include "windows/library/bc_m_menu.h"
#include "windows/library/tests/library_fixture.h"

namespace {

// A window with the library window's song events, recording which ran.
class owner : public QWidget {
    Q_OBJECT
  public:
    QStringList ran;
    // Q_INVOKABLE lets the menu reach these methods by name through Qt's meta-object, without
    // knowing the class.
    Q_INVOKABLE void ue_music_addfile() { ran << QStringLiteral("addfile"); }
    Q_INVOKABLE void ue_music_deleteall() { ran << QStringLiteral("deleteall"); }
    Q_INVOKABLE void ue_class_edit() { ran << QStringLiteral("classedit"); }
};

class menu_test : public ::testing::Test {
  protected:
    menu_test() {
        set_popup_menu_responder([this](const popup_menu& m, const QPoint& at) {
            offered.clear();
            // Cleared on each call, so `offered` describes the latest menu alone.
            for (const popup_menu_item& i : m.items)
                offered << i.text;
            shown_at = at;
            look = m.style_sheet;
            for (const popup_menu_item& i : m.items)
                if (i.text == choose)
                    return i.id;
            // No text matched `choose`, so the menu is answered as if dismissed.
            return 0;
        });
    }
    // The responder captures `this` and must not outlive the fixture.
    ~menu_test() override { set_popup_menu_responder({}); }
    QStringList offered;
    QPoint shown_at;
    QString look;
    QString choose;
};

TEST_F(menu_test, offers_the_visible_items_of_one_sub_menu_in_order) {
    owner w;
    struct {
        // A pointer to member lets one loop open a different sub-menu of a fresh bc_m_menu in each
        // case.
        bc_m_submenu bc_m_menu::*sub;
        bool hide_library_import;
        QStringList texts;
    } const cases[] = {
        {&bc_m_menu::m_addmusic, false, {"添加文件", "添加目录", "歌库导入"}},
        {&bc_m_menu::m_addmusic, true, {"添加文件", "添加目录"}},
        {&bc_m_menu::m_deletemusic, false, {"删除单曲", "删除全部"}},
        {&bc_m_menu::m_musicclass, false, {"增加分类", "删除分类", "编辑分类"}},
    };
    for (const auto& c : cases) {
        bc_m_menu menu;
        if (c.hide_library_import)
            menu.m_addmusic_music.visible = false;
        // `choose` is still empty here, so nothing is chosen and popmenu answers an empty event
        // name.
        EXPECT_TRUE(menu.popmenu(menu.*c.sub, &w, QPoint(5, 7)).isEmpty());
        EXPECT_EQ(offered, c.texts);
    }
    EXPECT_TRUE(w.ran.isEmpty());
    // A new menu shows again what an earlier one hid.
    bc_m_menu again;
    again.popmenu(again.m_addmusic, &w, {});
    EXPECT_EQ(offered.size(), 3);
}

TEST_F(menu_test, a_choice_triggers_the_owning_windows_event_before_returning) {
    owner w;
    const struct {
        const char* item;
        QByteArray event;
        QStringList ran;
    } cases[] = {
        {"添加文件", "ue_music_addfile", {"addfile"}},
        {"删除全部", "ue_music_deleteall", {"deleteall"}},
        {"编辑分类", "ue_class_edit", {"classedit"}},
        // The window lacks these events: nothing runs, nothing is said.
        {"歌库导入", "ue_music_addmusic", {}},
        {"删除分类", "ue_class_delete", {}},
    };
    for (const auto& c : cases) {
        w.ran.clear();
        choose = QString::fromUtf8(c.item);
        bc_m_menu menu;
        // Looks through the three sub-menus for the one that has the wanted item and opens just
        // that one.
        for (const bc_m_submenu* sub : {&menu.m_addmusic, &menu.m_deletemusic, &menu.m_musicclass}) {
            for (const bc_m_menu_item* item : sub->items) {
                if (item->text == choose) {
                    // The event's name is returned even when the window has no such method; `ran`
                    // below tells whether it took effect.
                    EXPECT_EQ(menu.popmenu(*sub, &w, {}), c.event) << c.item;
                }
            }
        }
        EXPECT_EQ(w.ran, c.ran) << c.item;
    }
}

TEST_F(menu_test, shows_under_the_button_in_the_menus_own_look) {
    owner w;
    w.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("删除歌曲(&M)"), &w);
    button->setGeometry(40, 200, 120, 30);
    bc_m_menu menu;
    menu.popmenu_under(menu.m_deletemusic, button);
    // The button starts at (40, 200) and is 30 high, so its lower left corner is (40, 230) in the
    // window, then mapped to the screen.
    EXPECT_EQ(shown_at, w.mapToGlobal(QPoint(40, 230)));
    EXPECT_TRUE(look.contains(QStringLiteral("#a6caf0"))) << look.toStdString();
    EXPECT_TRUE(look.contains(QStringLiteral("Tahoma")));
}

}  // namespace

#include "bc_m_menu_test.moc"
