#pragma once
// A private installation for the record windows: the real schema with its seed rows (background music
// 0 to 3), two voice schemes, two drafts, recorded message boxes, a fixed clock (Wednesday 6 March 2024,
// 09:30:20) and modal windows answered by the test in the order they open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "foundation/pqx_w_dberror.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

// The main window's broadcasting engine as the record windows see it: it records each text it is given
// with the task's stored broadcast mark at that moment, and either starts speaking or refuses.
struct recording_engine : broadcast_engine {
    struct play {
        QString content;
        qint32 vsid, bmid;
        bool ding, msg;
        QVariant stored_mark;  // bcflag of task 3 when the text was given
    };
    bc_w_main* window = nullptr;
    bool speaks = true;
    std::vector<play> plays;

    void wf_broadcast_play(const QString& content, qint32 vsid, qint32 bmid, bool ding, bool msg) override {
        QSqlQuery q(sqlca().database());
        QVariant mark;
        if (q.exec(QStringLiteral("select bcflag from bc_t_bctask where taskid = 3")) && q.next())
            mark = q.value(0);
        plays.push_back({content, vsid, bmid, ding, msg, mark});
        if (speaks)
            window->ib_broadcast = true;
    }
    void ue_init_broadcast() override {}
    void wf_broadcast_bclist() override {}
    void ue_broadcast() override {}
    void wf_broadcast_stop() override {}
    void wf_broadcast_playbm() override {}
    void wf_broadcast_end() override {}
    void wf_broadcast_outwav(const QString&, qint32) override {}
    qint32 ue_tts_event_processmessage(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_streamstart(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_streamend(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_boundary(quint32, qint32) override { return 0; }
    qint32 ue_tts_event_audiolevel(quint32, qint32) override { return 0; }
};

class broadcasting_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        sql(
            QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(1, '中文女声', 1, 0, 100, 1);"
                           "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(2, '中文激励女声', 1, 2, 100, 1);"
                           "insert into bc_t_draft (draftid, draftname, draftcontent) values (4, '早操通知', "
                           "'请同学们到操场集合');"
                           "insert into bc_t_draft (draftid, draftname, draftcontent) values (9, '放学', "
                           "'放学了，注意安全')"));
        gs_syspath = env.data_folder();
        gs_sysname = QStringLiteral("校园广播");
        gb_right5 = gb_right6 = gb_right7 = gb_right8 = true;
        set_modal_hook([this](QWidget* w) {
            opened << w->windowTitle();
            if (handlers.empty()) {
                ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            auto handler = std::move(handlers.front());
            handlers.pop_front();
            QApplication::setActiveWindow(w);
            handler(w);
            if (w->isVisible()) {
                left_open << w->windowTitle();
                w->hide();
                close_with_return(w, QStringLiteral("(left open)"));
            }
        });
    }
    void TearDown() override {
        set_modal_hook({});
        set_file_dialog_responder({});
        main.reset();
    }

    // A main window on the recording engine; the windows under test find it as the program's.
    bc_w_main& make_main() {
        main = std::make_unique<bc_w_main>();
        engine.window = main.get();
        main->install_engines(nullptr, &engine, nullptr);
        return *main;
    }
    // The next file dialogs answer these paths in order; an empty path cancels.
    void answer_dialogs(QStringList paths) {
        set_file_dialog_responder([this, paths](const file_dialog_request& r) mutable {
            dialogs << r.title + QLatin1Char('|') + r.filter;
            if (paths.isEmpty() || paths.front().isEmpty()) {
                if (!paths.isEmpty())
                    paths.pop_front();
                return file_dialog_answer{0, {}};
            }
            return file_dialog_answer{1, {paths.takeFirst()}};
        });
    }
    // The next modal window is a database-error window: its text is kept and it is closed.
    void expect_dberror() {
        handlers.push_back([this](QWidget* w) {
            auto* e = qobject_cast<pqx_w_dberror*>(w);
            ASSERT_NE(e, nullptr) << w->windowTitle().toStdString();
            dberrors << e->mle_errtext->toPlainText();
            e->cb_cancel->click();
        });
    }
    static void refuse_updates(const QString& table) {
        ASSERT_TRUE(sqlca().execute(
            QStringLiteral(
                "create trigger refuse_%1 before update on %1 begin select raise(abort, 'refused'); end")
                .arg(table)))
            << sqlca().sqlerrtext.toStdString();
        sqlca().commit();
    }

    // Opens `window` modally with `parm`; `inside` acts in it. A window still open afterwards is closed
    // without its question and recorded in left_open.
    template <typename W>
    QString open(W& window, const QString& parm, std::function<void(W&)> inside) {
        handlers.push_front([&window, inside](QWidget*) { inside(window); });
        return open_with_parm(&window, parm);
    }

    static void sql(const QString& script) {
        ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
    }
    static QVariant db_value(const QString& query) {
        QSqlQuery q(sqlca().database());
        if (!q.exec(query) || !q.next())
            return QVariant();
        return q.value(0);
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = env.root() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Replaces an edit's text as the keyboard would, Chinese included; an empty text deletes it.
    static void type_over(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keySequence(edit, QKeySequence::SelectAll);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
        QApplication::processEvents();
    }

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 30, 20))};
    // Modal windows opened inside the window under test, answered in order.
    std::deque<std::function<void(QWidget*)>> handlers;
    QStringList opened;
    QStringList left_open;
    QStringList dialogs;
    QStringList dberrors;
    recording_engine engine;
    std::unique_ptr<bc_w_main> main;
};
