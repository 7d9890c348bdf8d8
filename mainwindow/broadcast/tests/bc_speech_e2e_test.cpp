// The engine on the real speech library, with mpv's null audio output.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "day_list_object.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/broadcast/bc_n_broadcast.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/speech/voice_registry.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

namespace {

// Keeps what the text box showed selected at each word boundary.
class watched_engine : public bc_n_broadcast {
  public:
    watched_engine(bc_w_main& w) : bc_n_broadcast(w), w_(w) {}
    qint32 ue_tts_event_boundary(quint32 wparam, qint32 lparam) override {
        // The base class handles the event first, so the selection it makes for this word is
        // already in the text box when it is read here.
        const qint32 answer = bc_n_broadcast::ue_tts_event_boundary(wparam, lparam);
        words << w_.tab_b->tabpage_bc->mle_content->textCursor().selectedText();
        return answer;
    }
    QStringList words;

  private:
    bc_w_main& w_;
};

}  // namespace

TEST(bc_speech_e2e, a_due_line_is_spoken_word_by_word_and_exported) {
    test_env env;
    message_box_recorder boxes;
    // An hour before the task's 10:00, so nothing is due while the engine is being set up.
    fixed_clock clock(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    ASSERT_TRUE(env.connect());
    ASSERT_TRUE(
        schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
    // The voices file has to be in place before ue_init_broadcast opens the speech library.
    // QFile::copy does not overwrite, so this also fails if the target already exists.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/data/voices.ini"), voice_registry::file()));
    gs_syspath = env.data_folder();
    ASSERT_TRUE(test_env::run_script(
        sqlca(),
        QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                       "(1, 'a', 3, 5, 80, 1);"
                       "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                       "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                       "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
                       "(1, 'Meeting', 'The meeting starts now', '2024-01-01 00:00:00', "
                       "'2024-12-31 00:00:00', '1900-01-01 10:00:00', '1900-01-01 10:00:00', 0, "
                       "1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0)")))
        << sqlca().sqlerrtext.toStdString();

    bc_w_main w;
    watched_engine engine(w);
    w.install_engines(nullptr, &engine, nullptr);
    // No clock engine is installed here, and it is that engine's constructor that normally gives
    // this list its object, so the test does it itself.
    w.dw_bctask_today->set_dataobject(day_list_object());
    w.dw_bctask_today->settransobject(sqlca());

    w.ue_init_broadcast();
    ASSERT_TRUE(boxes.calls.empty()) << "the speech library opens";
    // With the poll stopped, only the direct ue_broadcast call below can start the task.
    w.iuo_broadcast->Stop();
    w.dw_bctask_today->retrieve();
    w.wf_broadcast_bclist();
    // One second into the task's minute; begin and end are both 10:00.
    clock.set(QDateTime(QDate(2024, 3, 6), QTime(10, 0, 1)));
    w.ue_broadcast();
    ASSERT_TRUE(w.ib_broadcast);
    // qWaitFor keeps the event loop turning, which lets the word and end notifications arrive. It
    // returns as soon as ib_broadcast drops, or fails after 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ib_broadcast; }, 30000));
    EXPECT_EQ(engine.words, (QStringList{"The", "meeting", "starts", "now"}));
    // Once the speech has ended the whole text is selected, no longer just the last word.
    EXPECT_EQ(w.tab_b->tabpage_bc->mle_content->textCursor().selectedText(),
              QStringLiteral("The meeting starts now"));
    qint32 flag = 0;
    // The row was inserted with bcflag 0, so a 1 can only have been written by the broadcast.
    sqlca().select_into(QStringLiteral("select bcflag from bc_t_bctask where taskid = 1"), {}, {flag});
    EXPECT_EQ(flag, 1);

    const QString wav = env.root() + QStringLiteral("/meeting.wav");
    // Answers the save dialog with the path at once, so no window waits for a user. The lambda
    // refers to the local wav, hence the reset right after the export.
    set_file_dialog_responder([&](const file_dialog_request&) { return file_dialog_answer{1, {wav}}; });
    w.wf_broadcast_outwav(QStringLiteral("Good morning"), 1);
    set_file_dialog_responder({});
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.last().text, QStringLiteral("导出音频文件成功！"));
    // A plain WAV header takes 44 bytes, so more than 1000 bytes means that sound data was written
    // too.
    EXPECT_GT(QFileInfo(wav).size(), 1000);
}
