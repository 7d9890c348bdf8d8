/*
 * Drives the music library window through its buttons, pop-ups and lists and compares what it
 * shows with what the database holds. Each test stores its songs first, opens the window with
 * open(), picks a class with select_class() and queues its answers before the click that needs
 * them: menu_choice for pop-ups, dialog_answers for file dialogs, boxes.answers for questions and
 * modal_handlers for forms. With refuse() a statement fails, to show that the window returns to
 * the stored state.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <memory>

#include <QPushButton>
#include "app/globals.h"
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_w_dwview.h"
#include "foundation/pqx_w_message.h"
#include "platform/runtime/modal.h"
#include "windows/library/bc_w_music.h"
#include "windows/library/tests/library_fixture.h"

namespace {

// Content that makes bc_f_checkmusic rename an .mp3 file to .wma.
const QByteArray asf = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + "header";

// Counts how often the please-wait box was shown and drawn.
class wait_box_watch : public QObject {
  public:
    // Installed on the application, the filter sees the events of the wait box, which the test has
    // no pointer to.
    wait_box_watch() { QCoreApplication::instance()->installEventFilter(this); }
    ~wait_box_watch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int shown = 0, painted = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (qobject_cast<pqx_w_message*>(o)) {
            // A comparison adds 1 when it holds and 0 otherwise.
            shown += e->type() == QEvent::Show;
            painted += e->type() == QEvent::Paint;
        }
        // False lets the event go on to its receiver, so watching changes nothing.
        return false;
    }
};

class music_window : public library_fixture {
  protected:
    // The class lists show these by order, so row 1 is class 0, row 2 is class 1 and row 3 is
    // class 2: a row is one more than its classid.
    music_window() {
        add_class(0, QStringLiteral("全部歌曲"), 0);
        add_class(1, QStringLiteral("流行"), 1);
        add_class(2, QStringLiteral("古典"), 2);
    }
    bc_w_music& open() {
        w = std::make_unique<bc_w_music>();
        // The tests call on_open() themselves after making the window, and flush() before looking
        // at its lists.
        w->on_open();
        flush();
        return *w;
    }
    void select_class(long row) {
        w->dw_1->setrow(row);
        flush();
    }
    QStringList listed() {
        QStringList names;
        for (long r = 1; r <= w->dw_2->rowcount(); ++r)
            names << w->dw_2->getitemstring(r, QStringLiteral("musicname")).value_or(QString());
        return names;
    }
    QList<qint64> orders() {
        QList<qint64> o;
        // -1 stands for an order that is null, which no expected list contains.
        for (long r = 1; r <= w->dw_2->rowcount(); ++r)
            o << qint64(w->dw_2->getitemnumber(r, QStringLiteral("musicorder")).value_or(-1));
        return o;
    }
    // Chooses an item of the pop-up that `button` shows.
    void choose(pqx_o_cb* button, const char* item) {
        // Set before the click, because the pop-up is answered while the click is still being
        // handled.
        menu_choice = QString::fromUtf8(item);
        button->click();
        flush();
    }
    std::unique_ptr<bc_w_music> w;
};

TEST_F(music_window, lists_the_songs_of_the_current_class_and_the_whole_library_under_class_0) {
    add_song(QStringLiteral("B"), 2, 1);
    add_song(QStringLiteral("C"), 1, 2);
    add_song(QStringLiteral("A"), 1, 1);
    open();
    EXPECT_EQ(w->dw_1->rowcount(), 3);
    EXPECT_EQ(w->dw_1->getrow(), 1);
    // The whole library, by order across classes.
    EXPECT_EQ(listed().size(), 3);
    // By order, A and C tie at 1 and B follows with 2, so B's place at the end is the only one the
    // test relies on.
    EXPECT_EQ(listed().last(), QStringLiteral("B"));
    select_class(2);
    EXPECT_EQ(listed(), (QStringList{"A", "B"}));
    select_class(3);
    EXPECT_EQ(listed(), (QStringList{"C"}));
}

TEST_F(music_window, an_empty_class_table_leaves_both_lists_empty_and_the_add_button_silent) {
    // Takes away the three classes that the fixture added, so no class can be current.
    sql(QStringLiteral("delete from bc_t_musicclass"));
    open();
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    EXPECT_EQ(w->dw_2->rowcount(), 0);
    w->cb_music_new->click();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_TRUE(menu_items.isEmpty());
}

TEST_F(music_window, no_song_goes_into_the_whole_librarys_entry) {
    open();
    // Row 1, the whole library, is current after opening, so the button asks for a class instead
    // of showing its menu.
    w->cb_music_new->click();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("请选择歌曲分类!"));
    EXPECT_TRUE(menu_items.isEmpty());
    // Reached by name all the same, both add commands refuse before any dialog.
    w->ue_music_addfile();
    w->ue_music_adddir();
    // One message from the button and one from each command called directly make three.
    EXPECT_EQ(boxes.calls.size(), 3u);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(music_window, adds_chosen_files_after_the_listed_songs) {
    for (int i = 1; i <= 5; ++i)
        add_song(QStringLiteral("old%1").arg(i), i, 1);
    // The blanks are in the file's name on disk: the path must keep them, while the song's name
    // loses them.
    const QString one = file(QStringLiteral("Song/ Live .mp3"), asf);
    file(QStringLiteral("Song/a.mp3"), asf);
    file(QStringLiteral("Song/b.wma"), "x");
    open();
    select_class(2);

    menu_choice = QStringLiteral("添加文件");
    dialog_answers.push_back({1, {one}});
    w->cb_music_new->click();
    // The library's import item, which bc_m_menu also has, must not be offered in this window.
    EXPECT_EQ(menu_items, (QStringList{"添加文件", "添加目录"}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("添加歌曲"));
    EXPECT_EQ(dialogs[0].initdir, env.data_folder() + QStringLiteral("/Song"));
    // One file alone is checked: renamed to its content's extension, named without blanks.
    const QString wma = env.data_folder() + QStringLiteral("/Song/ Live .wma");
    EXPECT_TRUE(QFileInfo(wma).isFile());
    // Five songs were listed before, so the new one is row 6.
    EXPECT_EQ(w->dw_2->getitemstring(6, QStringLiteral("musicname")).value_or(QString()),
              QStringLiteral("Live"));
    EXPECT_EQ(w->dw_2->getitemstring(6, QStringLiteral("musicpath")).value_or(QString()), wma);

    // Several files are taken as they are named; the orders continue from the row count.
    const QString dir = env.data_folder() + QStringLiteral("/Song");
    // a.mp3 has the content that would make a file chosen alone a .wma, yet its path below still
    // ends in .mp3.
    dialog_answers.push_back({1, {dir + QStringLiteral("/a.mp3"), dir + QStringLiteral("/b.wma")}});
    w->cb_music_new->click();
    // mid(5) passes over the five old songs.
    EXPECT_EQ(listed().mid(5), (QStringList{"Live", "a", "b"}));
    EXPECT_EQ(orders().mid(5), (QList<qint64>{6, 7, 8}));
    EXPECT_EQ(w->dw_2->getitemstring(7, QStringLiteral("musicpath")).value_or(QString()),
              dir + QStringLiteral("/a.mp3"));
    EXPECT_EQ(w->dw_2->getrow(), 8);
    // Five old songs, one added alone and two added together make eight.
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 1")).size(), 8);
    EXPECT_EQ(value(QStringLiteral("select playvolume from bc_t_music where musicname = 'b'")).toInt(), 100);

    // A cancelled dialog changes nothing.
    w->cb_music_new->click();
    // No answer was queued for this dialog, so it counted as cancelled.
    EXPECT_EQ(stored_songs().size(), 8);
}

TEST_F(music_window, adds_a_folder_tree_in_listing_order_and_skips_what_is_no_song) {
    const QString root = env.data_folder() + QStringLiteral("/tree");
    // Six of the ten files are songs; f.mp4, g.ogg, h.flac and noext are not. The folder d.mp3 is
    // named like a song and must only be entered. The content "plain" proves no type, so no file
    // is renamed.
    for (const char* name : {"a.MP3", "c.Wma", "e.WAV", "f.mp4", "g.ogg", "h.flac", "noext", "sub/b1.mp3",
                             "sub/deeper/b2.wav", "d.mp3/inside.wma"})
        file(QStringLiteral("tree/") + QString::fromLatin1(name), "plain");
    open();
    select_class(3);
    menu_choice = QStringLiteral("添加目录");
    wait_box_watch wait;
    w->cb_music_new->click();  // cancelled: no please-wait box
    EXPECT_EQ(wait.shown, 0);
    // Drops the cancelled dialog, so that the count below covers the second click alone.
    dialogs.clear();
    dialog_answers.push_back({1, {root}});
    w->cb_music_new->click();
    EXPECT_EQ(wait.shown, 1);
    EXPECT_GT(wait.painted, 0);
    // The box must be gone from the screen once the songs are in.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<pqx_w_message*>(top) && top->isVisible());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].what, file_dialog_request::kind::folder);
    // Folders are entered where they stand, never added however they are named.
    EXPECT_EQ(listed(), (QStringList{"a", "c", "inside", "e", "b1", "b2"}));
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 2")).size(), 6);

    // The same folder again, given with a trailing separator: every song a second time.
    dialog_answers.push_back({1, {root + QLatin1Char('/')}});
    w->cb_music_new->click();
    // The second pass adds the same six songs again, as nothing looks for duplicates: 6 + 6 = 12.
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 2")).size(), 12);
}

TEST_F(music_window, a_failed_add_stores_nothing_and_shows_the_stored_songs) {
    add_song(QStringLiteral("kept"), 1, 1);
    file(QStringLiteral("tree/a.mp3"), "x");
    file(QStringLiteral("tree/b.mp3"), "x");
    // Inserts fail from here on, so it must come after add_song() has stored "kept".
    refuse(QStringLiteral("insert"), QStringLiteral("bc_t_music"));
    open();
    select_class(2);
    menu_choice = QStringLiteral("添加目录");
    dialog_answers.push_back({1, {env.data_folder() + QStringLiteral("/tree")}});
    w->cb_music_new->click();
    // The rows a and b were added to the list before the save failed; the list has to drop them
    // again.
    EXPECT_EQ(listed(), (QStringList{"kept"}));
    EXPECT_EQ(stored_songs(), (QStringList{"kept"}));
    // The database error must have been shown to the operator, in its own window.
    EXPECT_TRUE(std::any_of(opened_windows.begin(), opened_windows.end(),
                            [](const QString& c) { return c == QLatin1String("pqx_w_dberror"); }));
}

TEST_F(music_window, names_and_paths_longer_than_their_columns_are_skipped_and_counted_once) {
    const QString root = env.data_folder() + QStringLiteral("/tree");
    file(QStringLiteral("tree/ok.mp3"), "x");
    // Too long by its name, which has 101 characters without the extension.
    file(QStringLiteral("tree/") + QString(101, QLatin1Char('n')) + QStringLiteral(".mp3"), "x");
    // Too long by its path: 120 + 1 + 90 + 4 = 215 characters below the root, before the root
    // itself is counted.
    file(QStringLiteral("tree/") + QString(120, QLatin1Char('p')) + QStringLiteral("/") +
             QString(90, QLatin1Char('q')) + QStringLiteral(".mp3"),
         "x");
    open();
    select_class(2);
    menu_choice = QStringLiteral("添加目录");
    dialog_answers.push_back({1, {root}});
    w->cb_music_new->click();
    EXPECT_EQ(stored_songs(), (QStringList{"ok"}));
    // Two songs are left out, but one message reports them together with their number.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(boxes.last().text.contains(QLatin1Char('2'))) << boxes.last().text.toStdString();
}

TEST_F(music_window, deletes_one_song_or_all_and_a_failed_delete_shows_them_again) {
    add_song(QStringLiteral("A"), 1, 1);
    add_song(QStringLiteral("B"), 2, 1);
    add_song(QStringLiteral("C"), 3, 1);
    add_song(QStringLiteral("D"), 1, 2);
    open();
    select_class(2);
    w->dw_2->setrow(2);
    // Answers the next question with No; the questions after it have no queued answer and are
    // taken as Yes.
    boxes.answers = {2};  // No
    choose(w->cb_music_remove, "删除单曲");
    EXPECT_EQ(boxes.last().text, QStringLiteral("确定删除歌曲:B吗"));
    EXPECT_EQ(listed().size(), 3);
    choose(w->cb_music_remove, "删除单曲");
    EXPECT_EQ(listed(), (QStringList{"A", "C"}));
    // B was row 2; C has moved up into its place and is current.
    EXPECT_EQ(w->dw_2->getrow(), 2);
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 1")), (QStringList{"A", "C"}));

    refuse(QStringLiteral("delete"), QStringLiteral("bc_t_music"));
    choose(w->cb_music_remove, "删除全部");
    EXPECT_EQ(boxes.last().text, QStringLiteral("确定要删除全部歌曲列表吗?"));
    // All rows had left the list before the delete failed, so seeing them again means that the
    // list was read anew.
    EXPECT_EQ(listed(), (QStringList{"A", "C"}));
    // refuse() works through a trigger named after the statement and the table; dropping it lets
    // deletes through again.
    sql(QStringLiteral("drop trigger refuse_delete_bc_t_music"));
    choose(w->cb_music_remove, "删除全部");
    EXPECT_EQ(listed(), QStringList());
    // Only the class's songs go; the class stays.
    EXPECT_EQ(stored_songs(), (QStringList{"D"}));
    // The count covers the whole library's entry and both classes.
    EXPECT_EQ(w->dw_1->rowcount(), 3);
}

TEST_F(music_window, moves_renumber_the_class_and_a_failed_move_shows_the_stored_order) {
    // Orders with gaps and a tie, so the test also shows that a move numbers the rows anew.
    add_song(QStringLiteral("A"), 5, 1);
    add_song(QStringLiteral("B"), 9, 1);
    add_song(QStringLiteral("C"), 9, 1);
    add_song(QStringLiteral("D"), 12, 1);
    open();
    select_class(2);
    w->dw_2->setrow(1);
    w->cb_music_up->click();  // first row: nothing
    // A move that can't be made must not renumber either, so the gaps and the tie are still there.
    EXPECT_EQ(orders(), (QList<qint64>{5, 9, 9, 12}));
    w->cb_music_down->click();
    // A went from row 1 to row 2, and the orders now equal the positions.
    EXPECT_EQ(listed(), (QStringList{"B", "A", "C", "D"}));
    EXPECT_EQ(orders(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(w->dw_2->getrow(), 2);
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 1")), (QStringList{"B", "A", "C", "D"}));
    w->dw_2->setrow(4);
    w->cb_music_down->click();  // last row: nothing
    // D goes up from row 4 and changes places with C.
    w->cb_music_up->click();
    EXPECT_EQ(listed(), (QStringList{"B", "A", "D", "C"}));

    refuse(QStringLiteral("update"), QStringLiteral("bc_t_music"));
    w->dw_2->setrow(2);
    w->cb_music_up->click();
    // A was moved above B on screen, but the update failed, so the stored order has to be back.
    EXPECT_EQ(listed(), (QStringList{"B", "A", "D", "C"}));
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 1")), (QStringList{"B", "A", "D", "C"}));
}

TEST_F(music_window, deletes_a_class_with_its_songs_in_one_commit) {
    add_song(QStringLiteral("A"), 1, 1);
    add_song(QStringLiteral("C"), 1, 2);
    open();
    // The whole library's entry is never deleted.
    choose(w->cb_class, "删除分类");
    // Row 1 is current after opening, and the class it shows can't be deleted.
    EXPECT_EQ(boxes.last().text, QStringLiteral("请您选择要删除的歌曲分类！"));
    EXPECT_EQ(boxes.last().title, gs_sysname);

    select_class(2);
    // Only the songs' table refuses deletes. The class itself could be deleted, so it survives
    // only if both deletes belong to one unit.
    refuse(QStringLiteral("delete"), QStringLiteral("bc_t_music"));
    choose(w->cb_class, "删除分类");
    // The songs could not go, so the class stays too, and the lists show it where it was.
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_musicclass")).toInt(), 3);
    EXPECT_EQ(stored_songs(), (QStringList{"A", "C"}));
    EXPECT_EQ(w->dw_1->rowcount(), 3);
    EXPECT_EQ(w->dw_1->getrow(), 2);
    EXPECT_EQ(listed(), (QStringList{"A"}));

    sql(QStringLiteral("drop trigger refuse_delete_bc_t_music"));
    choose(w->cb_class, "删除分类");
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_musicclass where classid = 1")).toInt(), 0);
    EXPECT_EQ(stored_songs(), (QStringList{"C"}));
    EXPECT_EQ(w->dw_1->rowcount(), 2);
    // With class 1 gone its row is taken by class 2, whose song is now listed.
    EXPECT_EQ(listed(), (QStringList{"C"}));
}

TEST_F(music_window, a_new_class_becomes_the_last_row_and_an_edited_one_keeps_its_place) {
    open();
    // Runs when the class form opens, inside the choose() call below, so it has to be queued
    // first.
    modal_handlers.push_back([](QWidget* win) {
        auto* w = qobject_cast<pqx_w_dwview*>(win);
        ASSERT_TRUE(w);
        // The form's first parameter is N when it is opened for a new class.
        EXPECT_EQ(w->wf_getparm(1), QStringLiteral("N"));
        w->dw_1->setitem(1, QStringLiteral("classname"), QStringLiteral("新分类"));
        // Its order puts it first in the list, yet the last row is the one made current.
        w->dw_1->setitem(1, QStringLiteral("classorder"), -5);
        w->cb_save->click();
    });
    choose(w->cb_class, "增加分类");
    EXPECT_EQ(w->dw_1->rowcount(), 4);
    EXPECT_EQ(w->dw_1->getrow(), 4);
    // By order the list is now -5, 0, 1, 2: the new class is in row 1 and 古典, with order 2, in row
    // 4.
    EXPECT_EQ(w->dw_1->getitemstring(4, QStringLiteral("classname")).value_or(QString()),
              QStringLiteral("古典"));

    // Row 3 is now 流行, as the new class pushed the others down by one.
    select_class(3);
    modal_handlers.push_back([](QWidget* win) {
        auto* w = qobject_cast<pqx_w_dwview*>(win);
        ASSERT_TRUE(w);
        // The second parameter carries the classid of the class to edit, here 1 and not the row
        // number 3.
        EXPECT_EQ(w->wf_getparm(2), QStringLiteral("1"));
        w->dw_1->setitem(1, QStringLiteral("classname"), QStringLiteral("流行音乐"));
        // Sorted by this order the class would go to row 4; the checks below expect it in row 3
        // all the same.
        w->dw_1->setitem(1, QStringLiteral("classorder"), 99);
        w->cb_save->click();
    });
    choose(w->cb_class, "编辑分类");
    EXPECT_EQ(w->dw_1->getrow(), 3);
    EXPECT_EQ(w->dw_1->getitemstring(3, QStringLiteral("classname")).value_or(QString()),
              QStringLiteral("流行音乐"));
}

TEST_F(music_window, a_double_click_edits_the_song_and_the_list_keeps_its_position) {
    add_song(QStringLiteral("A"), 1, 1);
    // The id is kept to check later that the form was opened for this very song.
    const qint32 b = add_song(QStringLiteral("B"), 2, 1);
    add_song(QStringLiteral("C"), 3, 1);
    open();
    select_class(2);
    // Row 0 is what a double click outside the rows reports.
    w->dw_2->doubleclicked(0, 0, 0, QStringLiteral("musicname_t"));  // the header: nothing
    EXPECT_TRUE(opened_windows.isEmpty());
    w->dw_2->setrow(2);
    // Cancelled: nothing reloads.
    w->dw_2->doubleclicked(0, 0, 2, QStringLiteral("musicname"));
    // One entry shows that the header click opened nothing and the click on the song opened one
    // form.
    EXPECT_EQ(opened_windows, (QStringList{"bc_w_view_music"}));
    // Saved into another class: the song leaves the list, and row 2 is current again.
    modal_handlers.push_back([&](QWidget* win) {
        auto* w = qobject_cast<pqx_w_dwview*>(win);
        ASSERT_TRUE(w);
        // The form gets the song's id as its second parameter, not its row.
        EXPECT_EQ(w->wf_getparm(2), QString::number(b));
        w->dw_1->setitem(1, QStringLiteral("classid"), 2);
        w->cb_save->click();
    });
    w->dw_2->doubleclicked(0, 0, 2, QStringLiteral("musicname"));
    EXPECT_EQ(listed(), (QStringList{"A", "C"}));
    // Row 2 held B before and holds C now: the position is kept, not the song.
    EXPECT_EQ(w->dw_2->getrow(), 2);
    EXPECT_EQ(stored_songs(QStringLiteral("classid = 2")), (QStringList{"B"}));
}

}  // namespace
