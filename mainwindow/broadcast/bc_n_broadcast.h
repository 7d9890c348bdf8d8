#pragma once
// The text-to-speech broadcasting engine of the main window: today's broadcast list and its two-second
// poll, speaking a text with its voice scheme, prelude and background music, the end of each speech
// stream, the WAV export and the speech library's notifications.
//
// Background-music choice of a broadcast: 0 pauses the current song and resumes it at the end, 1 keeps
// it playing at the volume of entry 1 of bc_t_bm, any other id stops it and loops that entry's file
// under the voice (after the prelude when there is one).
#include <QDate>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "mainwindow/shell/bc_w_main_engines.h"
#include "platform/runtime/nullable.h"

class bc_o_dw;
class bc_w_main;
class speech_port;

class bc_n_broadcast : public broadcast_engine {
  public:
    // Speaks through the speech library.
    explicit bc_n_broadcast(bc_w_main& w);
    // Speaks through `tts` (not owned).
    bc_n_broadcast(bc_w_main& w, speech_port& tts);
    ~bc_n_broadcast() override;

    void ue_init_broadcast() override;
    void wf_broadcast_bclist() override;
    void ue_broadcast() override;
    void wf_broadcast_play(const QString& as_content, qint32 al_vsid, qint32 al_bmid, bool ab_ding,
                           bool ab_msg) override;
    void wf_broadcast_stop() override;
    void wf_broadcast_playbm() override;
    void wf_broadcast_end() override;
    void wf_broadcast_outwav(const QString& as_content, qint32 al_vsid) override;
    qint32 ue_tts_event_processmessage(quint32 wparam, qint32 lparam) override;
    qint32 ue_tts_event_streamstart(quint32 wparam, qint32 lparam) override;
    qint32 ue_tts_event_streamend(quint32 wparam, qint32 lparam) override;
    qint32 ue_tts_event_boundary(quint32 wparam, qint32 lparam) override;
    qint32 ue_tts_event_audiolevel(quint32 wparam, qint32 lparam) override;

  private:
    // wf_broadcast_play; true when the text went to the speech library.
    bool play(const QString& content, qint32 vsid, qint32 bmid, bool ding, bool msg);
    // Queues the prelude chosen in qelsys.ini; false when none was queued.
    bool queue_prelude();
    void select_text(qint32 from, qint32 length);
    void attach_list();
    bc_o_dw& bclist();
    // Lines the poll has taken today, as (task, minute of the day): a rebuild doesn't list them again.
    void forget_other_days();
    bool taken(qint32 task, int minute) const;
    // Marks the spoken tasks broadcast unless an operator's save holds the transaction; what can't be
    // written now waits for the next tick. False when the write failed.
    bool write_flags();
    // Moves the day's next lines into the list until it shows `shown_lines` again.
    void top_up_list();

    // The day's lines in the list's order, held compactly: a day of many repeating tasks makes millions
    // of them, and the list shows only the next `shown_lines`.
    static constexpr long shown_lines = 1000;
    struct line_texts {
        nstring topic, content;
        nlong level;
        qint32 task = 0;
    };
    struct day_line {
        qint32 minute;
        qint32 texts;  // index into day_texts_
    };
    std::vector<line_texts> day_texts_;
    std::vector<day_line> day_lines_;
    size_t next_line_ = 0;  // the first of day_lines_ not in the list yet

    bc_w_main& w;
    std::unique_ptr<speech_port> own_tts_;
    speech_port& tts_;
    bool tts_ready_ = false;
    QDate taken_day_;
    QSet<qint64> taken_;
    QSet<qint32> unflagged_;
};
