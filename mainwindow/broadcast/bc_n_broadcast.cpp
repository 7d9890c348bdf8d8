#include "mainwindow/broadcast/bc_n_broadcast.h"

#include <array>

#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextCursor>

#include "app/globals.h"
#include "foundation/bc_o_ddlb_bm.h"
#include "foundation/bc_o_ddlb_vs.h"
#include "foundation/pqx_f_getweek.h"
#include "foundation/pqx_f_sqlresult.h"
#include "foundation/pqx_n_timing.h"
#include "foundation/pqx_w_message.h"
#include "mainwindow/broadcast/bc_d_brow_bclist.h"
#include "mainwindow/broadcast/bc_f_checkvs.h"
#include "mainwindow/broadcast/bc_f_trans.h"
#include "mainwindow/broadcast/speech_engines.h"
#include "mainwindow/broadcast/speech_library.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "platform/media/media_player.h"
#include "platform/runtime/file_dialog.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

namespace {

// Silence framing around a text spoken over music; the library reports offsets in the framed text.
const QString silence_before = QStringLiteral("<silence msec=\"2000\"/>");
const QString silence_after = QStringLiteral("<silence msec=\"1000\"/>.");
constexpr int last_minute = 23 * 60 + 59;

QString tts_error_text() {
    return QStringLiteral("TTS引擎错误,请检查您是否安装了SAPI5!");
}

int minute_of(const QTime& t) {
    return t.hour() * 60 + t.minute();
}

QTime time_of_minute(int minute) {
    return QTime(minute / 60, minute % 60);
}

int now_minute() {
    return minute_of(runtime_clock::time_now());
}

nlong as_long(const nnumber& n) {
    if (!n)
        return std::nullopt;
    return qint32(*n);
}

// The time of day of a datetime (or time) column; null when empty.
std::optional<int> minute_of_column(const datastore& list, long row, const QString& column) {
    const QVariant v = list.getitem(row, column);
    if (v.isNull())
        return std::nullopt;
    const QTime t = v.metaType().id() == QMetaType::QTime ? v.toTime() : sql_datetime(v).time();
    if (!t.isValid())
        return std::nullopt;
    return minute_of(t);
}

qint64 line_key(qint32 task, int minute) {
    return qint64(task) * (24 * 60) + minute;
}

// The text as the speech library speaks it and the broadcast page shows it: macros expanded, and line
// breaks as single characters, so that offsets in the spoken text are positions in the text box.
QString spoken_text(const QString& content, qint32 engine) {
    QString text = bc_f_trans(content, speech_engines::macro_language(engine));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The library honours silence elements in any text; one typed into a broadcast text is spoken as it
// reads. The quote changes to one that sounds the same, so offsets stay as they are.
QString without_markup(const QString& text) {
    static const QString element = QStringLiteral("<silence msec=\"");
    QString out = text;
    for (qsizetype pos = out.indexOf(element); pos >= 0; pos = out.indexOf(element, pos + 1))
        out[pos + element.size() - 1] = QChar(0x201C);
    return out;
}

struct voice_scheme {
    qint32 engine = 0;
    qint32 speed = 0;
    qint32 volume = 0;
};

voice_scheme read_voice_scheme(qint32 vsid) {
    voice_scheme vs;
    sqlca().select_into(QStringLiteral("select engineid, vsspeed, vsvolume from bc_t_vs where vsid = ?"),
                        {vsid}, {vs.engine, vs.speed, vs.volume});
    return vs;
}

QString qelsys_ini() {
    return runtime_paths::bare_name(QStringLiteral("qelsys.ini"));
}

QString prelude_file(int choice) {
    switch (choice) {
        case 1:
            return runtime_paths::join_path(gs_syspath, QStringLiteral("提示音/提示音01.wav"));
        case 2:
            return runtime_paths::join_path(gs_syspath, QStringLiteral("提示音/提示音02.wav"));
        case 3:
            return profilestring(qelsys_ini(), QStringLiteral("App"), QStringLiteral("Playdingzdylj"),
                                 QString());
        default:
            return QString();
    }
}

}  // namespace

bc_n_broadcast::bc_n_broadcast(bc_w_main& w)
    : w(w), own_tts_(std::make_unique<speech_library>()), tts_(*own_tts_) {
    attach_list();
}

bc_n_broadcast::bc_n_broadcast(bc_w_main& w, speech_port& tts) : w(w), tts_(tts) {
    attach_list();
}

void bc_n_broadcast::attach_list() {
    w.tab_b->tabpage_bc->dw_bclist->set_dataobject(bc_d_brow_bclist());
}

bc_n_broadcast::~bc_n_broadcast() = default;

bc_o_dw& bc_n_broadcast::bclist() {
    return *w.tab_b->tabpage_bc->dw_bclist;
}

void bc_n_broadcast::ue_init_broadcast() {
    // A second start-up must not leave the first timing object polling beside the new one.
    if (!w.iuo_broadcast)
        w.iuo_broadcast = new pqx_n_timing(&w);
    w.iuo_broadcast->of_setobject(&w, QStringLiteral("ue_broadcast"));
    // On the even seconds: a line due at a minute is taken as the minute begins.
    w.iuo_broadcast->set_aligned(true);
    tts_ready_ = tts_.tts_open(&w);
    if (!tts_ready_) {
        messagebox(gs_sysname, tts_error_text(), mb_icon::stopsign, mb_buttons::ok);
        return;
    }
    w.iuo_broadcast->Start(2);
}

void bc_n_broadcast::forget_other_days() {
    const QDate today = runtime_clock::today();
    if (taken_day_ != today) {
        taken_day_ = today;
        taken_.clear();
    }
}

bool bc_n_broadcast::taken(qint32 task, int minute) const {
    return taken_.contains(line_key(task, minute));
}

void bc_n_broadcast::wf_broadcast_bclist() {
    bc_o_dw& list = bclist();
    const int now = now_minute();
    // Lines whose time has come and that still wait (behind a bell or another broadcast) stay listed
    // across a rebuild; only lines never due are left out once their time has passed.
    QSet<qint64> waiting;
    for (long row = 1, rows = list.rowcount(); row <= rows; ++row) {
        const std::optional<int> t = minute_of_column(list, row, QStringLiteral("bctime"));
        const nlong task = as_long(list.getitemnumber(row, QStringLiteral("taskid")));
        if (t && task && *t <= now)
            waiting.insert(line_key(*task, *t));
    }
    // So do those still behind the list, in time order.
    for (size_t i = next_line_; i < day_lines_.size() && day_lines_[i].minute <= now; ++i)
        waiting.insert(line_key(day_texts_[size_t(day_lines_[i].texts)].task, day_lines_[i].minute));
    list.reset();
    day_texts_.clear();
    day_lines_.clear();
    next_line_ = 0;
    if (!w.ib_work || !w.ib_broadcasttask)
        return;
    const datastore* day = w.dw_bctask_today;
    if (!day || day->rowcount() == 0)
        return;
    forget_other_days();
    const QString weekflag = QStringLiteral("weekflag%1").arg(pqx_f_getweek());

    struct task_lines {
        int texts;
        int begin, last;
        qint64 interval;
        bool once;
        bool once_listed;
    };
    std::vector<task_lines> repeating;
    std::array<qint64, 24 * 60 + 1> per_minute{};
    for (long row = 1; row <= day->rowcount(); ++row) {
        const nlong flag = as_long(day->getitemnumber(row, weekflag));
        if (!flag || *flag == 0)
            continue;
        const std::optional<int> begin = minute_of_column(*day, row, QStringLiteral("begtime"));
        const nlong task = as_long(day->getitemnumber(row, QStringLiteral("taskid")));
        if (!begin || !task)
            continue;
        const std::optional<int> end = minute_of_column(*day, row, QStringLiteral("endtime"));
        const qint64 interval = as_long(day->getitemnumber(row, QStringLiteral("interval"))).value_or(0);
        const qint64 limit =
            qint64(as_long(day->getitemnumber(row, QStringLiteral("timeout"))).value_or(0)) * 60;
        line_texts t{day->getitemstring(row, QStringLiteral("tasktopic")),
                     day->getitemstring(row, QStringLiteral("taskcontent")),
                     as_long(day->getitemnumber(row, QStringLiteral("tasklevel"))), *task};
        if (t.topic)
            t.topic = t.topic->trimmed();
        if (t.content)
            t.content = t.content->trimmed();
        const int index = int(day_texts_.size());
        day_texts_.push_back(std::move(t));
        const auto waits = [&](int minute) { return waiting.contains(line_key(*task, minute)); };
        if (interval == 0) {
            const bool listed = *begin >= now || qint64(now - *begin) * 60 <= limit || waits(*begin);
            repeating.push_back({index, *begin, *begin, 0, true, listed});
        } else if (interval > 0) {
            // Without an end time only the begin time is examined.
            repeating.push_back({index, *begin, end ? *end : -1, interval, false, false});
        }
    }
    // Each task's lines, visited in the order the list wants within a minute.
    std::vector<int> order(repeating.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const line_texts& x = day_texts_[size_t(repeating[size_t(a)].texts)];
        const line_texts& y = day_texts_[size_t(repeating[size_t(b)].texts)];
        if (x.level != y.level)
            return !x.level || (y.level && *x.level < *y.level);
        return x.task < y.task;
    });
    const auto each_line = [&](const task_lines& r, const auto& take) {
        const qint32 task = day_texts_[size_t(r.texts)].task;
        if (r.once) {
            if (r.once_listed && !taken(task, r.begin))
                take(r.begin);
            return;
        }
        for (qint64 t = r.begin; t <= last_minute; t += r.interval) {
            if ((t >= now || waiting.contains(line_key(task, int(t)))) && !taken(task, int(t)))
                take(int(t));
            if (t + r.interval > r.last)
                break;
        }
    };
    // Sorted by minute by counting: millions of lines sort no faster any other way.
    for (const int i : order)
        each_line(repeating[size_t(i)], [&](int minute) { ++per_minute[size_t(minute) + 1]; });
    for (size_t m = 1; m < per_minute.size(); ++m)
        per_minute[m] += per_minute[m - 1];
    day_lines_.resize(size_t(per_minute.back()));
    for (const int i : order) {
        const task_lines& r = repeating[size_t(i)];
        each_line(r, [&](int minute) {
            day_lines_[size_t(per_minute[size_t(minute)]++)] = {minute, r.texts};
        });
    }
    list.setredraw(false);
    top_up_list();
    list.setrow(1);
    list.of_selectrow();
    list.setredraw(true);
}

void bc_n_broadcast::top_up_list() {
    bc_o_dw& list = bclist();
    const long missing = shown_lines - list.rowcount();
    if (missing <= 0 || next_line_ >= day_lines_.size())
        return;
    const int time_column = list.column_index(QStringLiteral("bctime")) + 1;
    const int topic_column = list.column_index(QStringLiteral("bctopic")) + 1;
    const int content_column = list.column_index(QStringLiteral("bccontent")) + 1;
    const int task_column = list.column_index(QStringLiteral("taskid")) + 1;
    const int level_column = list.column_index(QStringLiteral("tasklevel")) + 1;
    // Lines a rebuild would leave out once their time has passed are never shown late either.
    for (long added = 0; added < missing && next_line_ < day_lines_.size(); ++next_line_) {
        const day_line& l = day_lines_[next_line_];
        const line_texts& t = day_texts_[size_t(l.texts)];
        if (taken(t.task, l.minute))
            continue;
        const long row = list.insertrow(0);
        list.setitem(row, topic_column, t.topic);
        list.setitem(row, content_column, t.content);
        list.setitem(row, time_column, time_of_minute(l.minute));
        list.setitem(row, task_column, t.task);
        list.setitem(row, level_column, t.level);
        ++added;
    }
}

bool bc_n_broadcast::write_flags() {
    transaction& sql = sqlca();
    if (unflagged_.isEmpty() || !sql.free_for_timers())
        return true;
    bool ok = true;
    for (const qint32 task : std::as_const(unflagged_))
        if (!(ok = sql.execute(QStringLiteral("update bc_t_bctask set bcflag = 1 where taskid = ?"), {task})))
            break;
    if (ok && sql.commit()) {
        unflagged_.clear();
        return true;
    }
    // Ended before the report, which may run the event loop and with it the next tick.
    sql.rollback_keeping_error();
    pqx_f_sqlresult();
    return false;
}

void bc_n_broadcast::ue_broadcast() {
    // A bell due or ringing comes first, before any statement that may wait on another program's lock;
    // a line due in its minute waits for the bell to end.
    if (w.ib_ling || w.bell_pending())
        return;
    // A locked database costs the tick one wait for its lock, not one for each write.
    const bool writable = write_flags();
    if (!w.ib_work || w.ib_broadcast)
        return;
    bc_o_dw& list = bclist();
    if (list.rowcount() == 0)
        return;
    const int now = now_minute();
    const nlong task = as_long(list.getitemnumber(1, QStringLiteral("taskid")));
    const std::optional<int> t = minute_of_column(list, 1, QStringLiteral("bctime"));
    if (t && *t > now)
        return;
    QString content;
    qint32 vsid = 0, bmid = 0, ding = 0, timeout = 0;
    transaction& sql = sqlca();
    // A failed read never stands in for the task: the line waits for the next tick.
    if (!sql.select_into(QStringLiteral("select taskcontent, vsid, bmid, dingflag, timeout from bc_t_bctask "
                                        "where taskid = ?"),
                         {bind_value(task)}, {content, vsid, bmid, ding, timeout})) {
        pqx_f_sqlresult();
        return;
    }
    // A task deleted since the list was built is dropped with its line.
    const bool found = sql.sqlcode && *sql.sqlcode == 0;
    list.deleterow(1);
    forget_other_days();
    if (task && t)
        taken_.insert(line_key(*task, *t));
    if (list.rowcount() < shown_lines / 2)
        top_up_list();

    const qint64 limit = qint64(timeout) * 60;
    const qint64 late = t ? qint64(now - *t) * 60 : 0;
    if (found && (limit == 0 || late <= limit) && play(content, vsid, bmid, ding == 1, false) && task) {
        unflagged_.insert(*task);
        if (writable)
            write_flags();
    }
    list.setrow(1);
    list.of_selectrow();
}

void bc_n_broadcast::wf_broadcast_play(const QString& as_content, qint32 al_vsid, qint32 al_bmid,
                                       bool ab_ding, bool ab_msg) {
    play(as_content, al_vsid, al_bmid, ab_ding, ab_msg);
}

bool bc_n_broadcast::play(const QString& content, qint32 vsid, qint32 bmid, bool ding, bool msg) {
    if (!w.ib_work) {
        messagebox(gs_sysname, QStringLiteral("系统处于非工作时段，不可播音！"), mb_icon::exclamation);
        return false;
    }
    if (w.ib_ling) {
        messagebox(gs_sysname, QStringLiteral("系统处于打铃状态，不可播音！"), mb_icon::exclamation);
        return false;
    }
    if (w.ib_broadcast)
        return false;
    if (!tts_ready_) {
        if (msg)
            messagebox(gs_sysname, tts_error_text(), mb_icon::stopsign);
        return false;
    }
    const voice_scheme vs = read_voice_scheme(vsid);
    if (!bc_f_checkvs(vs.engine, msg)) {
        if (msg) {
            const QString word = speech_engines::voice_word(vs.engine);
            w.wf_player_play(word + QStringLiteral("播音引擎效果试听"),
                             runtime_paths::join_path(
                                 gs_syspath, QStringLiteral("Music/") + word + QStringLiteral("效果.MP3")),
                             100, 1);
        }
        return false;
    }
    w.ib_broadcast = true;
    const QString text = spoken_text(content, vs.engine);

    tabpage_bc* page = w.tab_b->tabpage_bc;
    {
        const QSignalBlocker quiet(page->mle_content);
        page->mle_content->setPlainText(text);
    }
    if (page->dw_ddlb_bm)
        page->dw_ddlb_bm->setitem(1, QStringLiteral("bmid"), bmid);
    if (page->dw_ddlb_vs)
        page->dw_ddlb_vs->setitem(1, QStringLiteral("vsid"), vsid);
    w.il_bmid = bmid;

    tts_.tts_stop();
    tts_.tts_setrate(vs.speed);
    tts_.tts_setvolume(quint16(vs.volume));

    media_player& player = *w.ole_player;
    if (bmid == 0) {
        player.controls.pause();
    } else if (bmid == 1) {
        sqlca().select_into(QStringLiteral("select bmvolume from bc_t_bm where bmid = ?"), {w.il_bmid},
                            {w.ii_bmvolume});
        player.settings.set_volume(w.ii_bmvolume);
    } else {
        player.controls.stop();
    }
    {
        const QSignalBlocker quiet(page->cbx_ding);
        page->cbx_ding->setChecked(ding);
    }
    tts_.tts_setlanguage(quint32(vs.engine));

    // The end of the first stream counts as the end of a prelude only when one was really queued. The
    // library reports through the event loop, so no report comes before this is set.
    w.ib_ding = ding && queue_prelude();
    if (!w.ib_ding)
        wf_broadcast_playbm();

    const QString spoken = without_markup(text);
    if (!tts_.tts_play(bmid >= 1 ? silence_before + spoken + silence_after : spoken)) {
        // Nothing will report an end: the broadcast ends here.
        w.ib_ding = false;
        wf_broadcast_end();
        return false;
    }
    w.ue_state();
    return true;
}

bool bc_n_broadcast::queue_prelude() {
    const int choice = profileint(qelsys_ini(), QStringLiteral("App"), QStringLiteral("qzxx"), 1);
    return choice >= 1 && choice <= 3 && tts_.tts_playwavfile(prelude_file(choice));
}

void bc_n_broadcast::wf_broadcast_stop() {
    tts_.tts_stop();
    w.ue_state();
}

void bc_n_broadcast::wf_broadcast_playbm() {
    // Nothing starts under a bell: the end of a prelude the bell stopped starts no music.
    if (w.il_bmid == 0 || w.il_bmid == 1 || !w.ib_broadcast || w.ib_ling)
        return;
    nstring path = QString();
    QString name;
    sqlca().select_into(QStringLiteral("select bmpath, bmvolume, bmname from bc_t_bm where bmid = ?"),
                        {w.il_bmid}, {path, w.ii_bmvolume, name});
    if (!path)
        return;
    const QString file =
        runtime_paths::join_path(runtime_paths::join_path(gs_syspath, QStringLiteral("Music")), *path);
    if (!QFileInfo(file).isFile())
        return;
    w.il_musicid = 0;
    w.is_musicname = name;
    media_player& player = *w.ole_player;
    player.controls.stop();
    player.set_url(file);
    player.settings.set_volume(w.ii_bmvolume);
    player.settings.set_playcount(99);
    player.controls.play();
    w.wf_player_setplayflag();
}

void bc_n_broadcast::wf_broadcast_end() {
    // The prelude has ended and the text follows; after the stop button (ib_broadcast already false)
    // the whole broadcast ends instead.
    if (w.ib_ding && w.ib_broadcast) {
        w.ib_ding = false;
        wf_broadcast_playbm();
        return;
    }
    w.ib_ding = false;
    w.ib_broadcast = false;
    QPlainTextEdit* mle = w.tab_b->tabpage_bc->mle_content;
    mle->setReadOnly(false);
    mle->selectAll();

    media_player& player = *w.ole_player;
    if (w.il_bmid == 0) {
        if (player.playstate() == media_player::paused) {
            w.ii_bmvolume = 0;
            player.controls.play();
        }
    } else if (w.il_bmid == 1) {
        w.il_bmid = 0;
        w.ii_bmvolume = 0;
        player.settings.set_volume(w.ii_musicvolume);
        w.wf_player_setstatus(QStringLiteral("播放:") + w.is_musicname, QStringLiteral("GREEN"));
    } else {
        w.il_bmid = 0;
        w.ii_bmvolume = 0;
        player.controls.stop();
    }
    w.ue_state();
}

void bc_n_broadcast::wf_broadcast_outwav(const QString& as_content, qint32 al_vsid) {
    const voice_scheme vs = read_voice_scheme(al_vsid);
    const QString text = spoken_text(as_content, vs.engine);
    QPlainTextEdit* mle = w.tab_b->tabpage_bc->mle_content;
    {
        const QSignalBlocker quiet(mle);
        mle->setPlainText(text);
    }
    QString path;
    QString name;
    if (getfilesavename(&w, QStringLiteral("音频文件"), path, name, QString(),
                        QStringLiteral("WAV(*.wav),*.wav")) != 1)
        return;
    w.ue_state();
    tts_.tts_stop();
    tts_.tts_setrate(vs.speed);
    tts_.tts_setvolume(quint16(vs.volume));
    tts_.tts_setlanguage(quint32(vs.engine));
    QPointer<pqx_w_message> wait = new pqx_w_message;
    open_popup(wait, QStringLiteral("正在输出音频文件,请稍候..."));
    const bool written = tts_.tts_outwavfile(path, without_markup(text));
    // The wait box stays on top of every window: it goes before the result shows, or it would hide it.
    if (wait)
        wait->close();
    if (written)
        messagebox(gs_sysname, QStringLiteral("导出音频文件成功！"), mb_icon::information);
    else
        messagebox(gs_sysname, QStringLiteral("导出音频文件失败！"), mb_icon::stopsign);
    w.ue_state();
}

qint32 bc_n_broadcast::ue_tts_event_processmessage(quint32, qint32) {
    tts_.tts_processmessage();
    return 0;
}

qint32 bc_n_broadcast::ue_tts_event_streamstart(quint32, qint32) {
    w.tab_b->tabpage_bc->hpb_1->setValue(0);
    return 0;
}

qint32 bc_n_broadcast::ue_tts_event_streamend(quint32, qint32) {
    w.tab_b->tabpage_bc->hpb_1->setValue(0);
    wf_broadcast_end();
    return 0;
}

qint32 bc_n_broadcast::ue_tts_event_boundary(quint32 wparam, qint32 lparam) {
    if (w.il_bmid >= 1) {
        // Offsets count the leading silence element, which the text box doesn't hold.
        if (wparam > quint32(silence_before.size() - 1))
            select_text(qint32(wparam) - silence_before.size(), lparam);
    } else {
        select_text(qint32(wparam), lparam);
    }
    return 0;
}

void bc_n_broadcast::select_text(qint32 from, qint32 length) {
    QPlainTextEdit* mle = w.tab_b->tabpage_bc->mle_content;
    const int end = mle->document()->characterCount() - 1;
    QTextCursor c = mle->textCursor();
    c.setPosition(qBound(0, from, end));
    c.setPosition(qBound(0, from + qMax(0, length), end), QTextCursor::KeepAnchor);
    mle->setTextCursor(c);
}

qint32 bc_n_broadcast::ue_tts_event_audiolevel(quint32 wparam, qint32) {
    w.tab_b->tabpage_bc->hpb_1->setValue(quint16(wparam));
    return 0;
}
