/*
 * Builds the whole stack for each test from the bottom up: database and seed rows, globals, the
 * voice file, then window, engine and pages, each of which needs what came before it. The speech
 * and player doubles are handed to the engine and the window, so a test drives the pages and reads
 * back what was recorded. File dialogs and modal windows are answered through two callbacks that
 * share next_file and handlers with the test and log their titles in dialogs and opened.
 */
#pragma once
// A headless main window with the broadcasting engine on a recording speech library, a recording player
// engine and the broadcasting pages attached, over a private database with the real schema, on
// Wednesday 6 March 2024 at 09:00. Message boxes, file dialogs and modal windows are answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <deque>
#include <functional>
#include <memory>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/broadcast/tests/recording_player.h"
#include "mainwindow/broadcast/tests/recording_speech.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "pages/broadcastpages/bc_n_broadcastpages.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

class pages_test : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("TOLVANE_AUDIO_OUTPUT", "null");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs; it
        // copes because resetting an empty pointer does nothing.
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        sql(QStringLiteral(
            "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values (1, '中文柔和女声', 1, 0, 100, 1);"
            "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values (2, '中文激励女声', 1, 2, 100, 1);"
            "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values (11, '我的英文', 3, 0, 90, 0)"));
        gs_syspath = env.data_folder();
        gs_sysname = QStringLiteral("校园广播");
        gb_login = gb_right1 = gb_right5 = gb_right6 = gb_right7 = gb_right8 = true;
        QString voices;
        // One arg() call fills both %1 marks, so "VW Hui" gives the section [VW Hui] with
        // VoiceData=voices/VW Hui/.
        for (const char* token : {"VW Hui", "VW Liang", "VW Julie", "VW Paul"})
            voices += QStringLiteral("[%1]\nVoiceData=voices/%1/\n").arg(QString::fromLatin1(token));
        write_file(QStringLiteral("voices.ini"), voices.toUtf8());

        w = std::make_unique<bc_w_main>();
        engine = std::make_unique<bc_n_broadcast>(*w, speech);
        w->install_engines(nullptr, engine.get(), &player);
        engine->ue_init_broadcast();
        if (w->iuo_broadcast)
            w->iuo_broadcast->Stop();
        pages = std::make_unique<bc_n_broadcastpages>(*w);
        // Drops what was recorded while the engine started, so spoken() covers just the test's own
        // actions.
        speech.calls.clear();

        // An empty next_file leaves the default answer; otherwise rc is 1 with that single path.
        // next_file isn't cleared, so later dialogs get the same file until the test changes it.
        set_file_dialog_responder([this](const file_dialog_request& r) {
            dialogs << r.title;
            file_dialog_answer a;
            if (!next_file.isEmpty()) {
                a.rc = 1;
                a.paths = {next_file};
            }
            return a;
        });
        set_modal_hook([this](QWidget* win) {
            opened << win->windowTitle();
            if (handlers.empty()) {
                close_with_return(win, QString());
                return;
            }
            // The handler leaves the queue before it runs, so a window it opens in turn takes the
            // next handler. A window still visible afterwards is closed with an empty answer,
            // which keeps the test from waiting on it.
            auto h = std::move(handlers.front());
            handlers.pop_front();
            h(win);
            if (win->isVisible())
                close_with_return(win, QString());
        });
    }
    // The callbacks capture this and so go first; the pages refer to the window and go before it.
    // The engine stays until the members are destroyed, since the window was given a plain pointer
    // to it.
    void TearDown() override {
        set_modal_hook({});
        set_file_dialog_responder({});
        pages.reset();
        w.reset();
    }

    // ASSERT_TRUE leaves this helper alone: the test is marked failed, but the caller carries on.
    static void sql(const QString& script) {
        ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
    }
    // First column of the first row. A failed query and an empty result both give an invalid
    // QVariant, so a test can't tell them apart.
    static QVariant db_value(const QString& query) {
        QSqlQuery q(sqlca().database());
        if (!q.exec(query) || !q.next())
            return QVariant();
        return q.value(0);
    }
    void write_file(const QString& name, const QByteArray& bytes) {
        QFile f(runtime_paths::bare_name(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Runs what the pages posted.
    static void settle() {
        // Several rounds, because work run in one round may post more; the fixed number keeps
        // events that repost themselves from looping forever.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // "play " is five characters long, so "play abc" yields "abc"; other recorded calls are left
    // out and the order is kept.
    QStringList spoken() const {
        QStringList out;
        for (const QString& c : speech.calls)
            if (c.startsWith(QLatin1String("play ")))
                out << c.mid(5);
        return out;
    }

    // Declared first and therefore destroyed last, after the objects that work on its database.
    test_env env;
    message_box_recorder boxes;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 0))};
    recording_speech speech;
    recording_player player;
    std::unique_ptr<bc_w_main> w;
    std::unique_ptr<bc_n_broadcast> engine;
    std::unique_ptr<bc_n_broadcastpages> pages;
    QStringList dialogs;
    QString next_file;
    QStringList opened;
    std::deque<std::function<void(QWidget*)>> handlers;
};
