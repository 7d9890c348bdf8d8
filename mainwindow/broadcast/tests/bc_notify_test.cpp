#include <QProgressBar>

#include "broadcast_fixture.h"
#include "foundation/pqx_w_message.h"
#include "platform/runtime/file_dialog.h"

// The typed text mixes three kinds of line end and holds a macro, so its offsets need not match
// those of the text spoken or shown. Each word is therefore looked up in the spoken text, and the
// same word must come out selected in the box, both without framing (0) and with it (1).
TEST_F(broadcast_test, the_word_being_spoken_is_selected_in_the_text_box) {
    clock.set(fixture::at(10, 0));
    const QString content = QStringLiteral("第一行\r\n第二行\r第三行\n%Name");
    for (const qint32 bmid : {0, 1}) {
        w->wf_broadcast_play(content, 1, bmid, false, true);
        const QString text = spoken().last();
        for (const QString& word : {QStringLiteral("第一行"), QStringLiteral("第二行"),
                                    QStringLiteral("第三行"), QStringLiteral("示范学校")}) {
            w->ue_tts_event_boundary(quint32(text.indexOf(word)), qint32(word.size()));
            EXPECT_EQ(selected(), word) << bmid;
        }
        // Ends the broadcast; while one is running, a further play request is refused.
        stream_end();
    }

    // Inside the leading silence nothing is selected anew; its end is the text's first character.
    w->wf_broadcast_play(QStringLiteral("今天开会"), 1, 7, false, true);
    w->ue_tts_event_boundary(2, 2);
    // Taken after a report that already lies inside the silence, so the test does not fix which
    // selection stands there, only that further such reports leave it alone.
    const QString before = selected();
    // The opening tag <silence msec="2000"/> is 22 characters long, so offsets 0 to 21 lie inside
    // it and 22 is the first spoken character, position 0 in the box.
    for (const quint32 offset : {0u, 5u, 21u}) {
        w->ue_tts_event_boundary(offset, 3);
        EXPECT_EQ(selected(), before) << offset;
    }
    w->ue_tts_event_boundary(22, 2);
    EXPECT_EQ(selected(), QStringLiteral("今天"));
    stream_end();

    // Without music, offset 0 is the first character.
    w->wf_broadcast_play(QStringLiteral("今天开会"), 1, 0, false, true);
    w->ue_tts_event_boundary(0, 2);
    EXPECT_EQ(selected(), QStringLiteral("今天"));
}

TEST_F(broadcast_test, the_level_bar_follows_the_audio_and_returns_to_0_at_each_stream) {
    QProgressBar& bar = *page().hpb_1;
    w->ue_tts_event_audiolevel(57, 0);
    EXPECT_EQ(bar.value(), 57);
    w->ue_tts_event_streamstart(1, 0);
    EXPECT_EQ(bar.value(), 0);
    w->ue_tts_event_audiolevel(33, 0);
    w->ue_tts_event_streamend(1, 0);
    EXPECT_EQ(bar.value(), 0);
    w->ue_tts_event_processmessage(0, 0);
    // The exact list also shows that the level, start and end events above made no call to the
    // library.
    EXPECT_EQ(speech.calls, QStringList{QStringLiteral("processmessage")});
}

class broadcast_outwav_test : public broadcast_test {
  protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called here. At 13:05 the exported
        // time differs by language: 下午13:05 or 1:05 pm.
        broadcast_test::SetUp();
        clock.set(fixture::at(13, 5));
        set_file_dialog_responder([this](const file_dialog_request& r) {
            titles << r.title;
            filters << r.filter;
            EXPECT_EQ(r.what, file_dialog_request::kind::save);
            // An empty choice stands for a cancelled dialog, which is the state unless a test sets
            // a path.
            if (chosen.isEmpty())
                return file_dialog_answer{};
            return file_dialog_answer{1, {chosen}};
        });
    }
    void TearDown() override { set_file_dialog_responder({}); }

    QStringList titles;
    QStringList filters;
    QString chosen;
};

TEST_F(broadcast_outwav_test, a_cancelled_dialog_writes_nothing_but_shows_the_expanded_text) {
    w->wf_broadcast_outwav(QStringLiteral("现在是%Time"), 1);
    EXPECT_EQ(titles, QStringList{QStringLiteral("音频文件")});
    EXPECT_EQ(filters, QStringList{QStringLiteral("WAV(*.wav),*.wav")});
    EXPECT_EQ(page().mle_content->toPlainText(), QStringLiteral("现在是下午13:05"));
    EXPECT_TRUE(speech.calls.isEmpty());
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(broadcast_outwav_test, the_speech_goes_to_the_chosen_file_with_the_voice_scheme) {
    struct export_case {
        qint32 vsid;
        bool answer;
        QStringList calls;
        const char* message;
        mb_icon icon;
    };
    // Has to be set before the table, whose expected calls are built from it.
    chosen = env.root() + QStringLiteral("/export");
    // Settings come before the writing, and a stop comes before both. Scheme 3 speaks English, so
    // its time is expanded in the English form. Scheme 99 has no row: rate, volume and language
    // are 0, the text takes the Chinese form and the export still goes ahead.
    const export_case cases[] = {
        {1,
         true,
         {"stop", "rate 2", "volume 80", "language 1", "outwav " + chosen + "|现在是下午13:05"},
         "导出音频文件成功！",
         mb_icon::information},
        {3,
         false,
         {"stop", "rate 0", "volume 100", "language 3", "outwav " + chosen + "|现在是1:05 pm"},
         "导出音频文件失败！",
         mb_icon::stopsign},
        {99,
         true,
         {"stop", "rate 0", "volume 0", "language 0", "outwav " + chosen + "|现在是下午13:05"},
         "导出音频文件成功！",
         mb_icon::information},
    };
    for (const export_case& c : cases) {
        speech.calls.clear();
        speech.outwav_answer = c.answer;
        const auto wait_box_up = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<pqx_w_message*>(top) && top->isVisible())
                    return true;
            return false;
        };
        bool waiting_while_writing = false;
        speech.on_outwav = [&] { waiting_while_writing = wait_box_up(); };
        bool waiting = false;
        // Takes the place of the usual answer, so it must add the call to the list itself for
        // boxes.last() to work. It looks for the wait box at the moment the result is shown.
        set_message_box_responder([&](const message_box_call& call) {
            boxes.calls.push_back(call);
            waiting = wait_box_up();
            return 1;
        });
        w->wf_broadcast_outwav(QStringLiteral("现在是%Time"), c.vsid);
        EXPECT_EQ(speech.calls, c.calls) << c.vsid;
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message)) << c.vsid;
        EXPECT_EQ(boxes.last().icon, c.icon) << c.vsid;
        EXPECT_TRUE(waiting_while_writing) << "the please-wait box is up while the file is written";
        EXPECT_FALSE(waiting) << "and gone before the result shows, which it would hide";
        // Windows released with deleteLater are deleted now, so the loop below does not meet them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<pqx_w_message*>(top) && top->isVisible());
    }
}
