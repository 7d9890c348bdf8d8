/*
 * Tests the music picker by opening it over a playlist and clicking in it as a user would. Each
 * test hands its clicks to pick(), which queues them as the answer to the next modal window and
 * opens the picker with the playlist as its parameter. The clicks run while the picker is still
 * open, so popups are counted inside them; the playlist's rows and the returned string are checked
 * once it has closed. The database, the recorded message boxes and the window hook come from the
 * base fixture.
 */
#include <QApplication>
#include <QPushButton>
#include <memory>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "mainwindow/player/bc_d_brow_playlist.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "windows/library/bc_w_select_music.h"
#include "windows/library/tests/library_fixture.h"

namespace {

class picker : public library_fixture {
  protected:
    picker() {
        add_class(0, QStringLiteral("全部歌曲"), 0);
        add_class(1, QStringLiteral("流行"), 1);
        target = std::make_unique<pqx_o_dw>();
        target->set_dataobject(bc_d_brow_playlist());
        target->settransobject(sqlca());
    }
    // A playlist row already in the target.
    void in_target(const QString& path) {
        const long r = target->insertrow(0);
        target->setitem(r, QStringLiteral("musicpath"), path);
    }
    // Opens the picker on the target and acts in it; answers the picker's answer.
    QString pick(const std::function<void(bc_w_select_music&)>& act) {
        bc_w_select_music w;
        // Queued before the picker opens, because open_with_parm runs the handler before it
        // returns, while w and act, held by reference, still exist. Closing the window here keeps
        // the picker's own answer; the fixture would close a still visible window with an empty
        // one.
        modal_handlers.push_back([&](QWidget*) {
            flush();
            act(w);
            w.close();
        });
        return open_with_parm(&w, QString(), target.get());
    }
    void tick(bc_w_select_music& w, long row) { w.dw_2->clicked(0, 0, row, QStringLiteral("selectflag")); }
    QStringList target_paths() {
        QStringList p;
        for (long r = 1; r <= target->rowcount(); ++r)
            p << target->getitemstring(r, QStringLiteral("musicpath")).value_or(QString());
        return p;
    }
    // Finds the popups by class name among the application's top-level windows, so one left open
    // by an earlier step counts too unless it was closed first.
    static int success_popups() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += QString::fromLatin1(w->metaObject()->className()) == QLatin1String("pqx_w_sucess") &&
                 w->isVisible();
        return n;
    }
    static void close_success_popups() {
        for (QWidget* p : QApplication::topLevelWidgets())
            if (QString::fromLatin1(p->metaObject()->className()) == QLatin1String("pqx_w_sucess"))
                p->close();
    }
    std::unique_ptr<pqx_o_dw> target;
};

TEST_F(picker, appends_ticked_songs_the_target_lacks_and_lets_the_target_save) {
    add_song(QStringLiteral("A"), 1, 1, QStringLiteral("/s/a.mp3"), 70);
    add_song(QStringLiteral("B"), 2, 1, QStringLiteral("/s/b.mp3"));
    add_song(QStringLiteral("C"), 3, 1, QStringLiteral("/s/it's.mp3"));
    add_song(QStringLiteral("D"), 4, 1, QStringLiteral("/S/A.MP3"));
    add_song(QStringLiteral("E"), 5, 1, QStringLiteral("/s/a.mp3"));
    in_target(QStringLiteral("/s/it's.mp3"));
    close_success_popups();
    int saves = 0;
    define_event(target.get(), "ue_update", [&] {
        ++saves;
        return 1L;
    });
    // Of the ticked rows 1, 3, 4 and 5, row 3 is in the target already and row 5 repeats the path
    // row 1 has just added, so only rows 1 and 4 go in and the target grows from one row to three.
    // The apostrophe in row 3's path must not upset that comparison.
    const QString answer = pick([&](bc_w_select_music& w) {
        EXPECT_EQ(w.dw_1->getrow(), 1);
        // The current class has id 0, yet it lists all five songs stored under class 1.
        ASSERT_EQ(w.dw_2->rowcount(), 5);
        for (long r : {1, 3, 4, 5})
            tick(w, r);
        tick(w, 2);
        tick(w, 2);                                             // a second click clears the tick
        w.dw_2->clicked(0, 0, 2, QStringLiteral("musicname"));  // the name only highlights
        w.cb_add->click();
        // The same ticks again add nothing, yet the target saves again.
        w.cb_add->click();
        EXPECT_EQ(success_popups(), 2);
    });
    EXPECT_EQ(answer, QStringLiteral("T"));
    EXPECT_EQ(saves, 2);
    // The same path in another case is another file; a second song of one path is added once.
    EXPECT_EQ(target_paths(), (QStringList{"/s/it's.mp3", "/s/a.mp3", "/S/A.MP3"}));
    EXPECT_EQ(target->getitemstring(2, QStringLiteral("musicname")).value_or(QString()), QStringLiteral("A"));
    EXPECT_EQ(target->getitemnumber(2, QStringLiteral("playvolume")).value_or(0), 70);
    EXPECT_EQ(target->getitemnumber(2, QStringLiteral("playtimes")).value_or(0), 1);
    EXPECT_EQ(target->getitemnumber(2, QStringLiteral("hotflag")).value_or(-1), 0);
    EXPECT_FALSE(target->getitem(2, QStringLiteral("playtime")).isValid());
    EXPECT_EQ(target->getrow(), 3);
}

TEST_F(picker, says_success_only_when_the_target_stored_its_rows) {
    add_song(QStringLiteral("A"), 1, 1);
    // Only -1 counts as a failed save: 1, 0 and a target without the event each give one popup.
    const struct {
        std::optional<long> save;  // the target's ue_update answer; none: it has no save of its own
        int popups;
    } cases[] = {{1, 1}, {0, 1}, {-1, 0}, {std::nullopt, 1}};
    for (const auto& c : cases) {
        // Without the reset the song would still be there from the round before, and the add would
        // find nothing new.
        target->reset();
        close_success_popups();
        if (c.save)
            define_event(target.get(), "ue_update", [&] { return *c.save; });
        else
            define_event(target.get(), "ue_update", {});
        pick([&](bc_w_select_music& w) {
            w.cb_selectall->click();
            w.cb_add->click();
            EXPECT_EQ(success_popups(), c.popups) << c.save.value_or(99);
            close_success_popups();
        });
        // The row stays in the target even when the save answered -1.
        EXPECT_EQ(target->rowcount(), 1);
    }
}

TEST_F(picker, an_empty_song_list_only_says_so_and_answers_nothing) {
    const QString answer = pick([&](bc_w_select_music& w) {
        w.cb_add->click();
        w.cb_selectall->click();
    });
    EXPECT_EQ(answer, QString());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("请选择您要歌曲库为空！"));
    EXPECT_EQ(target->rowcount(), 0);
}

TEST_F(picker, ticks_go_with_a_change_of_class) {
    add_song(QStringLiteral("A"), 1, 1);
    pick([&](bc_w_select_music& w) {
        w.cb_selectall->click();
        // Without a flush between them the two row changes could be handled as one, and the list
        // might never leave the first class.
        w.dw_1->setrow(2);
        flush();
        w.dw_1->setrow(1);
        flush();
        ASSERT_EQ(w.dw_2->rowcount(), 1);
        EXPECT_EQ(w.dw_2->getitemnumber(1, QStringLiteral("selectflag")).value_or(-1), 0);
    });
}

}  // namespace
