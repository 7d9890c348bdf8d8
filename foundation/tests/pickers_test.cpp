/*
 * Checks the drop-down pickers on small tables: the value they open with, the order of their
 * lists, choosing, refreshing, and what happens when the list fails or is absent. The fixture adds
 * the picker tables to those of dw_fixture, shows three pickers in one window and runs the event
 * loop, so a test body starts after their first refresh. ids() reads a list's key column from top
 * to bottom to check its order.
 */
#include <QComboBox>
#include <QTest>

#include "dw_fixture.h"
#include "foundation/bc_d_pickers.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/bc_o_ddlb_musicclass.h"
#include "foundation/bc_o_ddlb_vs.h"
#include "foundation/pqx_w_dberror.h"

namespace {

// Voices and background tunes are inserted out of key order, so insertion order cannot pass for a
// sorted list. Classes 2 and 3 share the order number 1.
const char* const picker_schema = R"(
create table bc_t_vs (vsid integer not null primary key, vsname varchar(50), engineid integer,
  vsspeed integer, vsvolume integer, sysflag integer);
insert into bc_t_vs (vsid, vsname) values (5, '粤语女声');
insert into bc_t_vs (vsid, vsname) values (1, '标准女声');
insert into bc_t_vs (vsid, vsname) values (2, '标准男声');
insert into bc_t_vs (vsid, vsname) values (3, '英文女声');
create table bc_t_bm (bmid integer not null primary key, bmname varchar(50), bmpath varchar(255),
  bmvolume integer, sysflag integer);
insert into bc_t_bm (bmid, bmname, bmpath) values (1, '无', '');
insert into bc_t_bm (bmid, bmname, bmpath) values (3, '春江花月夜', 'Music/bm3.mp3');
insert into bc_t_bm (bmid, bmname, bmpath) values (2, '梁祝', 'Music/bm2.mp3');
create table bc_t_musicclass (classid integer not null primary key, classname varchar(50), classorder integer);
insert into bc_t_musicclass values (0, '全部歌曲', 0);
insert into bc_t_musicclass values (1, '流行', 3);
insert into bc_t_musicclass values (2, '古典', 1);
insert into bc_t_musicclass values (3, '民乐', 1);
)";

// A picker whose column has no drop-down list.
class listless_picker : public bc_o_ddlb {
  public:
    static dw_object object() {
        dw_object o = bc_d_select_vs();
        // Clearing the edit style of the first column, vsid, takes its list away while the rest of
        // the object stays as it was.
        o.columns[0].edit = {};
        return o;
    }
    explicit listless_picker(QWidget* parent)
        : bc_o_ddlb(parent, object(), QStringLiteral("vsid"), 2, 471, 88) {}
    nlong id() { return of_getid(); }
};

class pickers_test : public dw_fixture {
  protected:
    void SetUp() override {
        // Connects first; the script below needs the connection.
        dw_fixture::SetUp();
        ASSERT_TRUE(test_env::run_script(sqlca(), QString::fromUtf8(picker_schema)))
            << sqlca().sqlerrtext.toStdString();
        vs->move(0, 0);
        bm->move(0, 40);
        music->move(0, 80);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        // The pickers' constructors post their first refresh.
        QApplication::processEvents();
        // A second round delivers what the first may have queued.
        QApplication::processEvents();
    }
    static QList<qint32> ids(datastore* list, const char* column) {
        QList<qint32> out;
        // Rows count from 1. The value is dereferenced unchecked, so the column must hold no null.
        for (long r = 1; r <= list->rowcount(); ++r)
            out << *list->getitemnumber(r, QString::fromLatin1(column));
        return out;
    }
    QWidget window;
    // The pickers are made before SetUp() has created their tables. That works because their first
    // refresh is posted and waits for the event loop, which SetUp() runs last.
    bc_o_ddlb_vs* vs = new bc_o_ddlb_vs(&window);
    bc_o_ddlb_bm* bm = new bc_o_ddlb_bm(&window);
    bc_o_ddlb_musicclass* music = new bc_o_ddlb_musicclass(&window);
};

TEST_F(pickers_test, OpenWithTheirDefaultsAndListsInOrder) {
    EXPECT_EQ(vs->of_getvsid(), 2);
    EXPECT_EQ(bm->of_getbmid(), 3);
    EXPECT_EQ(music->of_getclassid(), 0);
    EXPECT_EQ(vs->rowcount(), 1);
    EXPECT_FALSE(vs->of_getreadonly());
    // The column is named vsid in the object; the capitals check that getchild() ignores case.
    EXPECT_EQ(ids(vs->getchild("VSID"), "vsid"), (QList<qint32>{1, 2, 3, 5}));
    EXPECT_EQ(ids(bm->getchild("BMID"), "bmid"), (QList<qint32>{1, 2, 3}));
    // Order numbers 0, 1, 1 and 3 give the classes 0, 2, 3 and 1.
    EXPECT_EQ(ids(music->getchild("ClassID"), "classid"), (QList<qint32>{0, 2, 3, 1}));
    const dw_object& o = bm->dataobject();
    // The value is 3, but the text shown is the name found in the list.
    EXPECT_EQ(bm->item_text(1, o.find_item(QStringLiteral("bmid"))), "春江花月夜");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pickers_test, TheSongClassListLeavesOutTheAllClassAndGoesByKey) {
    datastore list(bc_d_dddw_musicclass());
    list.settransobject(sqlca());
    // Three of the four classes: 0 is left out. By order number class 1 would come last, so 1, 2,
    // 3 shows the order by key.
    EXPECT_EQ(list.retrieve(), 3);
    EXPECT_EQ(ids(&list, "classid"), (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(*list.getitemstring(1, QStringLiteral("classname")), "流行");
    EXPECT_EQ(list.dataobject().name, "bc_d_dddw_musicclass");
}

TEST_F(pickers_test, AChoiceCountsBeforeItIsConfirmedAndARefreshBringsTheDefaultBack) {
    vs->setFocus();
    QApplication::processEvents();
    auto* box = vs->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findText(QStringLiteral("粤语女声")));
    // The choice is still only in the combo box, with the focus not moved on, yet its id already
    // counts.
    EXPECT_EQ(vs->of_getvsid(), 5);

    ASSERT_TRUE(test_env::run_script(sqlca(), "insert into bc_t_vs (vsid, vsname) values (4, '英文男声')"));
    // Chooses voice 1, which is not the default, so the 2 read after the refresh can only come
    // from the refresh. The new voice 4 shows that the list was read again.
    box->setCurrentIndex(box->findText(QStringLiteral("标准女声")));
    vs->of_refresh();
    EXPECT_EQ(vs->of_getvsid(), 2);
    EXPECT_EQ(ids(vs->getchild("vsid"), "vsid"), (QList<qint32>{1, 2, 3, 4, 5}));
}

TEST_F(pickers_test, NoRowGivesZeroAndAnEmptyValueNull) {
    // An existing row with a null value answers null, while no row at all answers 0. The null
    // comes first because the deletion leaves no row to set it on.
    bm->setitem(1, QStringLiteral("bmid"), QVariant());
    EXPECT_EQ(bm->of_getbmid(), std::nullopt);
    bm->deleterow(1);
    EXPECT_EQ(bm->of_getbmid(), 0);
}

TEST_F(pickers_test, AFailedListRetrieveIsReportedAndStillSetsTheDefault) {
    int errors = 0;
    // Replaces the fixture's hook, which would fail the test, and counts only database-error
    // windows.
    set_modal_hook([&](QWidget* w) {
        errors += qobject_cast<pqx_w_dberror*>(w) ? 1 : 0;
        w->close();
    });
    ASSERT_TRUE(test_env::run_script(sqlca(), "drop table bc_t_musicclass"));
    // Moves the value off the default, so the 0 below shows that the refresh set it.
    music->setitem(1, QStringLiteral("classid"), 3);
    music->of_refresh();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(music->of_getclassid(), 0);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(pickers_test, APickerWithoutItsListSaysSoAndKeepsItsValue) {
    auto* plain = new listless_picker(&window);
    plain->show();
    QApplication::processEvents();
    ASSERT_EQ(boxes.calls.size(), 1u) << "the posted refresh";
    EXPECT_EQ(boxes.last().title, "错误");
    EXPECT_EQ(boxes.last().text, "取子窗口失败!");
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
    // The default of 2 was never set, as the refresh gave up without a list.
    EXPECT_EQ(plain->id(), std::nullopt);
}

}  // namespace
