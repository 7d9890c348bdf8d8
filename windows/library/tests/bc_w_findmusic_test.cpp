/*
 * Tests the song finder against a list filled from the database. songs() builds the list and opens
 * the finder on it, search() types a name, sets the whole-name box and presses the button, and the
 * list's current row afterwards is the result. said() gives the message of the latest search. The
 * finder keeps its place between presses, so the order of the searches within a test matters.
 */
#include <QCheckBox>
#include <QPushButton>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_sle.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_w_findmusic.h"
#include "windows/library/tests/library_fixture.h"

namespace {

class finder : public library_fixture {
  protected:
    // A list of songs in this order, as a library window would show them.
    void songs(const QStringList& names) {
        // Orders run from 1 in the sequence given, so the first name stands in row 1.
        for (int i = 0; i < names.size(); ++i)
            add_song(names[i], i + 1, 1);
        list = new pqx_o_dw(&owner);
        list->set_dataobject(bc_d_brow_music());
        list->settransobject(sqlca());
        list->retrieve({0, 999999999});
        f = bc_w_findmusic::open_on(&owner, list);
    }
    // Types the name as the operator does (the edit reports its change on leaving it) and presses search.
    long search(const QString& name, bool whole = false) {
        // Typing the same name again would not be a change, so a repeated search only presses the
        // button and goes on from the last hit.
        if (f->sle_name->text() != name) {
            f->sle_name->setText(name);
            emit f->sle_name->editingFinished();
        }
        // A click toggles the box, so it is clicked only when its state differs from the one
        // wanted.
        if (f->cbx_all->isChecked() != whole)
            f->cbx_all->click();
        // Emptied before the press, so that said() can't return a message from an earlier search.
        boxes.calls.clear();
        f->cb_ok->click();
        return list->getrow();
    }
    QString said() { return boxes.calls.empty() ? QString() : boxes.last().text; }
    QWidget owner;
    pqx_o_dw* list = nullptr;
    bc_w_findmusic* f = nullptr;
};

TEST_F(finder, moves_to_one_hit_after_the_other_then_starts_again_at_the_top) {
    songs({"x", "love a", "x", "x", "my love", "x", "x", "x", "LOVE", "x"});
    // Starts on the last row to show that a first search begins at the top and not at the current
    // row.
    list->setrow(10);
    // The blanks around the name are dropped: row 2, "love a", would not match with them. Row 9,
    // "LOVE", later shows that case is ignored.
    EXPECT_EQ(search(QStringLiteral(" love ")), 2);
    EXPECT_EQ(search(QStringLiteral(" love ")), 5);
    EXPECT_EQ(search(QStringLiteral(" love ")), 9);
    // No hit follows row 9, so the row stays and the end is announced; the next press starts again
    // at row 2.
    EXPECT_EQ(search(QStringLiteral(" love ")), 9);
    EXPECT_EQ(said(), QStringLiteral("歌曲搜索完毕!"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("信息"));
    EXPECT_EQ(search(QStringLiteral(" love ")), 2);
    // Another name starts a new search from the top.
    EXPECT_EQ(search(QStringLiteral("my")), 5);
    // Ticking whole-name match starts again too, and a part of a name no longer matches.
    EXPECT_EQ(search(QStringLiteral("my"), true), 5);
    EXPECT_EQ(said(), QStringLiteral("没有搜索到符合条件的歌曲!"));
    EXPECT_EQ(search(QStringLiteral("my love"), true), 5);
}

TEST_F(finder, the_typed_name_is_a_literal_and_like_keeps_its_patterns) {
    songs({"Tom's song", "a'b", "100% pure", "abc", "a~b", "x"});
    const struct {
        const char* typed;
        bool whole;
        long row;
    } cases[] = {
        {"Tom's", false, 1}, {"a'b", true, 2},  {"a~b", true, 5},
        {"'", false, 1},     {"a%c", false, 4},  // % keeps its meaning in like
        {"100%", false, 3},
    };
    for (const auto& c : cases) {
        // Row 6 is "x", which none of the typed names matches, so a search that finds nothing
        // can't pass for a hit.
        list->setrow(6);
        EXPECT_EQ(search(QString::fromUtf8(c.typed), c.whole), c.row) << c.typed;
    }
    list->setrow(6);
    // The quotes are part of the text looked for. Were they to end the literal, the condition
    // would hold for every row and the current row would move from 6.
    EXPECT_EQ(search(QStringLiteral("' or 1=1 or '"), false), 6);
    EXPECT_EQ(said(), QStringLiteral("没有搜索到符合条件的歌曲!"));
}

TEST_F(finder, an_empty_name_or_list_finds_nothing_and_says_so) {
    songs({});
    // An empty list has no current row, hence 0; blanks alone count as no name.
    EXPECT_EQ(search(QStringLiteral("   ")), 0);
    EXPECT_EQ(said(), QStringLiteral("请输入歌曲名称!"));
    search(QStringLiteral("a"));
    EXPECT_EQ(said(), QStringLiteral("没有搜索到符合条件的歌曲!"));
}

TEST_F(finder, one_finder_per_owner_and_none_beyond_its_list) {
    songs({"a"});
    EXPECT_EQ(bc_w_findmusic::open_on(&owner, list), f);
    QPointer<bc_w_findmusic> open = f;
    // The finder works on this list, so it has to close with it; the QPointer turns null once the
    // finder is destroyed.
    delete list;
    flush();
    EXPECT_TRUE(open.isNull());
}

}  // namespace
