/*
 * Builds a fresh window, engine and database for each test, and offers helpers to fill the
 * play-list table and read it back. User actions are scripted beforehand: next_files answers file
 * dialogs, handlers answers modal windows one by one, and on_dialog runs while a file dialog is
 * open. What was shown is collected in dialogs and opened. Rows written with sql() are committed
 * but reach the grid only through reload(), so a test can compare names() from the grid with
 * stored() from the table.
 */
#pragma once
// A headless main window with the real player engine (null audio output) and the music pages attached,
// over a private database with the real schema. Message boxes, file dialogs and modal windows are answered
// by the test; songs are short WAV files in the data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/player/bc_n_player.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_player.h"
#include "pages/musicpages/bc_n_musicpages.h"
#include "platform/media/media_player.h"
#include "platform/media/wav_file.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/named_event.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

class music_test : public ::testing::Test {
  protected:
    // The order counts: the database and its schema come before the window, the engine needs the
    // window, and the pages are built last because they connect to the window's tabs. If an ASSERT
    // here fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        qputenv("TOLVANE_AUDIO_OUTPUT", "null");
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        gs_syspath = env.data_folder();
        gs_sysname = QStringLiteral("校园广播");
        gb_login = gb_right1 = gb_right2 = gb_right3 = gb_right4 = true;
        w = std::make_unique<bc_w_main>();
        engine = std::make_unique<bc_n_player>(*w);
        engine->errorlog = [](const player_errorlog_record&) {};
        w->install_engines(nullptr, nullptr, engine.get());
        list().settransobject(sqlca());
        pages = std::make_unique<bc_n_musicpages>(*w);
        w->il_playtaskid = 0;
        // An empty next_files answers like a cancelled dialog (rc 0). The list is not used up, so
        // later dialogs get the same files until a test changes it.
        set_file_dialog_responder([this](const file_dialog_request& r) {
            dialogs << r.title;
            // Runs before next_files is read, so the hook can change the application's state while
            // the dialog counts as open.
            if (on_dialog)
                on_dialog();
            file_dialog_answer a;
            a.rc = next_files.isEmpty() ? 0 : 1;
            a.paths = next_files;
            return a;
        });
        set_modal_hook([this](QWidget* win) {
            opened << win->windowTitle();
            if (!handlers.empty()) {
                // Taken off the queue before it is called, so a handler that opens a further
                // window gets the next handler and not itself.
                auto h = std::move(handlers.front());
                handlers.pop_front();
                h(win);
            }
            // A window that no handler closed is closed with an empty string, which the pages
            // treat as a cancel; without this the modal call could wait for ever.
            if (win->isVisible())
                close_with_return(win, QString());
        });
    }
    // Takes things down in reverse: first the hooks, which capture this fixture, then the pages,
    // then the engine after the window has let go of it, and the window last.
    void TearDown() override {
        set_modal_hook({});
        set_file_dialog_responder({});
        pages.reset();
        w->install_engines(nullptr, nullptr, nullptr);
        engine.reset();
        w.reset();
    }

    bc_o_dw& list() { return *w->tab_m->tabpage_player->dw_playlist; }
    void reload() {
        trigger_event(&list(), "ue_retrieve");
        settle();
    }
    // Several rounds are run so that an event posted while another is being handled also gets its
    // turn.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // ASSERT leaves only this helper, so a failed statement marks the test as failed but the test
    // body goes on.
    static void sql(const QString& statement, const QVariantList& params = {}) {
        ASSERT_TRUE(sqlca().execute(statement, params)) << sqlca().sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca().commit());
    }
    // No row or a failed query gives an invalid QVariant, which toInt() turns into 0.
    static QVariant db_value(const QString& query) {
        QSqlQuery q(sqlca().database());
        if (!q.exec(query) || !q.next())
            return QVariant();
        return q.value(0);
    }
    // A short WAV file under the data folder.
    QString sound(const QString& name) {
        const QString path = env.data_folder() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // 2205 samples at 22050 per second make a song of 0.1 seconds.
        std::vector<qint16> s(2205);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = qint16(6000 * std::sin(double(i) * 0.05));
        EXPECT_TRUE(write_wav_file(path, s.data(), qint64(s.size()), 22050));
        return path;
    }
    // A song of `task`'s play list (hotflag 0 unless given) at `order`.
    void add_song(int task, const QString& name, int order, int volume = 100, int hot = 0) {
        // The file is written as well, so musicpath points to a real WAV named after the song. The
        // database assigns musicid; id_of() finds it by name.
        sql(QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtimes, "
                           "playvolume, hotflag) values (?, ?, ?, ?, 1, ?, ?)"),
            {task, name, order, sound(name + QStringLiteral(".wav")), volume, hot});
    }
    // The name goes straight into the statement, so it must hold no single quote and should occur
    // once in the table.
    qint32 id_of(const QString& name) {
        return db_value(QStringLiteral("select musicid from bc_t_playlist where musicname = '%1'").arg(name)).toInt();
    }
    QStringList names() {
        QStringList out;
        for (long r = 1; r <= list().rowcount(); ++r)
            out << list().getitemstring(r, QStringLiteral("musicname")).value_or(QString());
        return out;
    }
    // Each entry reads name:order, for example b:8. The default filter takes the default list
    // without the favourites, which share taskid 0 and differ by hotflag.
    QStringList stored(const QString& where = QStringLiteral("taskid = 0 and hotflag = 0")) {
        QSqlQuery q(sqlca().database());
        q.exec(QStringLiteral("select musicname, musicorder from bc_t_playlist where %1 order by musicorder").arg(where));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    }
    // Makes `name` the playing song, as the engine leaves it.
    void playing(const QString& name) {
        // The id must be set first, because the mark is then placed from it. il_currow is not set
        // here; tests that depend on it beforehand set it themselves.
        w->il_musicid = id_of(name);
        w->wf_player_setplayflag();
    }

    // Declared first and so destroyed last, after the window, engine and pages that use its
    // database.
    test_env env;
    message_box_recorder boxes;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 0))};
    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<bc_n_player> engine;
    std::unique_ptr<bc_n_musicpages> pages;
    QStringList dialogs, next_files, opened;
    std::function<void()> on_dialog;
    std::deque<std::function<void(QWidget*)>> handlers;
};
