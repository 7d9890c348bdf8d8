/*
 * Tests the voice scheme form: the defaults of a new scheme, the volume that follows the chosen
 * engine, the refusal of an empty volume, and editing from the view. Engine changes go through the
 * form's real combo box, because the volume rule is tied to the user's choice; other values are
 * set directly on row 1. Saved values are checked in bc_t_vs or in the main window's scheme list.
 */
#include <QComboBox>

#include "broadcasting_fixture.h"
#include "foundation/pqx_o_dw.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "windows/broadcasting/bc_w_view_vs.h"

namespace {

class vs_window_test : public broadcasting_test {
  protected:
    // Chooses an engine in the form as the user does.
    static void choose_engine(bc_w_view_vs& w, int engine) {
        // Making the column current and letting events run brings its combo box into focus, which
        // is how the next line finds it.
        w.dw_1->setcolumn(QStringLiteral("engineid"));
        QApplication::processEvents();
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        // Engine numbers start at 1 and list positions at 0, so engine 5 is position 4. accepttext
        // then moves the choice into the row, where volume() reads it.
        box->setCurrentIndex(engine - 1);
        w.dw_1->accepttext();
    }
    static QVariant volume(bc_w_view_vs& w) { return w.dw_1->getitem(1, QStringLiteral("vsvolume")); }
};

// Schemes 1 and 2 exist, so the first round expects key 3; the emptied table gives 1.
TEST_F(vs_window_test, ANewSchemeStartsWithItsDefaultsAndTheVolumeFollowsTheEngine) {
    for (const auto& [script, key] :
         {std::pair{QStringLiteral("select 1"), 3}, std::pair{QStringLiteral("delete from bc_t_vs"), 1}}) {
        sql(script);
        bc_w_view_vs w;
        EXPECT_EQ(open<bc_w_view_vs>(w, QStringLiteral("#1N#2"),
                                     [&](bc_w_view_vs& w) {
                                         EXPECT_EQ(w.windowTitle(), "增加播音效果");
                                         EXPECT_EQ(w.dw_1->getitem(1, QStringLiteral("vsid")).toInt(), key);
                                         EXPECT_EQ(w.dw_1->getcolumnname(), "vsname");
                                         EXPECT_EQ(w.dw_1->getitem(1, QStringLiteral("engineid")).toInt(), 1);
                                         EXPECT_EQ(w.dw_1->getitem(1, QStringLiteral("vsspeed")).toInt(), 0);
                                         EXPECT_EQ(volume(w).toInt(), 100);
                                         choose_engine(w, 5);
                                         EXPECT_EQ(volume(w).toInt(), 80);
                                         // A volume set by hand doesn't survive a change of
                                         // engine: after 55, choosing engine 2 must give 100.
                                         w.dw_1->setitem(1, QStringLiteral("vsvolume"), 55);
                                         choose_engine(w, 2);
                                         EXPECT_EQ(volume(w).toInt(), 100);
                                         EXPECT_TRUE(w.ib_edit);
                                         w.cb_save->click();  // an empty name is allowed
                                     }),
                  "T");
        // One number checks two columns: engine 2 and volume 100 give 2 * 1000 + 100 = 2100.
        EXPECT_EQ(
            db_value(
                QStringLiteral("select engineid * 1000 + vsvolume from bc_t_vs where vsid = %1").arg(key))
                .toInt(),
            2100);
    }
}

TEST_F(vs_window_test, AnEmptyVolumeIsRefused) {
    bc_w_view_vs w;
    open<bc_w_view_vs>(w, QStringLiteral("#1E#22#3"), [&](bc_w_view_vs& w) {
        // An invalid QVariant stands for an empty field, which is different from a volume of 0.
        w.dw_1->setitem(1, QStringLiteral("vsvolume"), QVariant());
        w.cb_save->click();
        EXPECT_TRUE(w.isVisible());
        // Clearing the edit mark lets the window close without a second box, so the count of one
        // below holds.
        w.ib_edit = false;
        w.close();
    });
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, "字段:播音音量,没有输入数据,请输入!");
}

TEST_F(vs_window_test, ViewShowsTheEditButtonWhichEditsTheViewedSchemeAndRefreshesThePage) {
    bc_w_main& m = make_main();
    // The page list gets a small definition of its own and real rows, so a refresh can be seen in
    // its contents.
    dw_object list(QStringLiteral("vs_list"), dw_presentation::grid);
    list.select = QStringLiteral("SELECT vsid, vsname FROM bc_t_vs");
    list.update_table = QStringLiteral("bc_t_vs");
    list.add_column({.name = QStringLiteral("vsid"), .type = QStringLiteral("long"), .key = true});
    list.add_column({.name = QStringLiteral("vsname"), .type = QStringLiteral("char(50)")});
    bc_o_dw* page_list = m.tab_b->tabpage_vs->dw_vs;
    page_list->set_dataobject(list);
    page_list->settransobject(sqlca());
    page_list->retrieve();
    page_list->setrow(1);  // another scheme is selected on the page

    QString title;
    // Answers the editor that the view opens, and saves a new name through it.
    handlers.push_back([&](QWidget* e) {
        auto* editor = static_cast<bc_w_view_vs*>(e);
        title = editor->windowTitle();
        editor->dw_1->setitem(1, QStringLiteral("vsname"), QStringLiteral("激励"));
        editor->cb_save->click();
    });
    bc_w_view_vs w;
    open<bc_w_view_vs>(w, QStringLiteral("#1V#22#3"), [&](bc_w_view_vs& w) {
        EXPECT_EQ(w.windowTitle(), "查看播音效果");
        EXPECT_TRUE(w.dw_1->of_getreadonly());
        EXPECT_FALSE(w.cb_save->isEnabled());
        EXPECT_TRUE(w.cb_edittask->isVisible());
        w.cb_edittask->click();
    });
    EXPECT_EQ(title, "编辑播音效果");
    // The list was read before the edit, so the new name shows that it was refreshed. Scheme 1,
    // the one selected on the page, keeps its name, so the edit went to the viewed scheme 2.
    EXPECT_EQ(*page_list->getitemstring(2, QStringLiteral("vsname")), "激励");
    EXPECT_EQ(*page_list->getitemstring(1, QStringLiteral("vsname")), "中文女声");
}

}  // namespace
