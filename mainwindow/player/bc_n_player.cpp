#include "mainwindow/player/bc_n_player.h"

#include <algorithm>
#include <utility>

#include <QLabel>

#include "app/globals.h"
#include "foundation/pqx_f_getweek.h"
#include "foundation/pqx_n_timing.h"
#include "mainwindow/player/bc_d_brow_playlist.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/status_line.h"
#include "mainwindow/shell/tabpage_player.h"
#include "mainwindow/shell/tabpage_playtask.h"
#include "platform/media/media_file.h"
#include "platform/media/media_player.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/runtime_clock.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/unattended.h"
#include "platform/sql/transaction.h"

namespace {

constexpr double poll_seconds = 2;

int minute_of(const QTime& t) {
    return t.hour() * 60 + t.minute();
}

// Minutes since midnight of a stored time of day; none for an empty value.
std::optional<int> minute_of(const ndatetime& t) {
    if (!t || !t->isValid())
        return std::nullopt;
    return minute_of(t->time());
}

qint32 whole(const nnumber& n) {
    return n ? qint32(*n) : 0;
}

// Why a song's file is not handed to the player, in the error log's words; empty when it is played.
// Only a regular file in a format the player knows goes to it: a pipe or a device would hold it at
// "connecting", and a large file of no format would be probed for seconds.
QString unplayable_reason(const QString& file) {
    if (file.isEmpty())
        return QStringLiteral("未设置歌曲文件");
    switch (check_media_file(file)) {
        case media_file::playable:
            return QString();
        case media_file::missing:
            return QStringLiteral("歌曲文件不存在");
        case media_file::not_a_file:
            return QStringLiteral("歌曲位置不是文件");
        case media_file::unreadable:
            return QStringLiteral("歌曲文件不能读取");
        case media_file::not_media:
            break;
    }
    return QStringLiteral("文件不是可播放的歌曲");
}

bool is_busy(int state) {
    return state == media_player::paused || state == media_player::playing ||
           state == media_player::buffering || state == media_player::transitioning;
}

// Marks the first row whose key column holds `key` and clears the mark of every other row. Only
// rows whose mark changes are written: a list of 100,000 songs is marked at every song change.
void mark_row(datastore* dw, const QString& key_column, qint32 key) {
    if (!dw)
        return;
    const int flag = dw->column_index(QStringLiteral("playflag")) + 1;
    const int keys = dw->column_index(key_column) + 1;
    if (flag <= 0 || keys <= 0)
        return;
    const long n = dw->rowcount();
    bool marked = false;
    for (long r = 1; r <= n; ++r) {
        const int want = !marked && whole(dw->getitemnumber(r, keys)) == key ? 1 : 0;
        marked = marked || want == 1;
        if (whole(dw->getitemnumber(r, flag)) != want)
            dw->setitem(r, flag, want);
    }
}

// The playlist's play-time column, by number: it is read for every row at every song change.
int playtime_column(const datastore& dw) {
    return dw.column_index(QStringLiteral("playtime")) + 1;
}

}  // namespace

bc_n_player::bc_n_player(bc_w_main& w, draw_fn draw) : w(w), draw_(std::move(draw)) {
    if (!draw_)
        generator_.seed(std::random_device{}());
    if (datastore* dw = playlist())
        dw->set_dataobject(bc_d_brow_playlist());
    connect(w.ole_player, &media_player::playstatechange, this, &bc_n_player::playstatechange);
    connect(w.ole_player, &media_player::mediaerror, this, &bc_n_player::mediaerror);
}

datastore* bc_n_player::playlist() const {
    return w.tab_m->tabpage_player->dw_playlist;
}

datastore* bc_n_player::playtasks() const {
    return w.tab_m->tabpage_playtask->dw_playtask;
}

// Current playlist and play marks.

void bc_n_player::wf_player_playlist() {
    qint32 candidate = 0;
    datastore* today = w.dw_playtask_today;
    if (w.ib_work && w.ib_musictask && today) {
        const int minute = minute_of(runtime_clock::time_now());
        const QString week = QStringLiteral("week%1flag").arg(pqx_f_getweek());
        // Of overlapping tasks the last in the day list's order (by TaskID) is current.
        for (long r = 1; r <= today->rowcount(); ++r) {
            const nnumber flag = today->getitemnumber(r, week);
            if (flag && *flag == 0)
                continue;
            const auto beg = minute_of(today->getitemdatetime(r, QStringLiteral("taskbegtime")));
            const auto end = minute_of(today->getitemdatetime(r, QStringLiteral("taskendtime")));
            if (!beg || !end || minute < *beg || minute > *end)
                continue;
            candidate = whole(today->getitemnumber(r, QStringLiteral("taskid")));
        }
    }
    // A list that failed is loaded again, but not over its own load under way.
    if (w.il_playtaskid == candidate && (!playlist_failed_ || playlist_loading_ || playlist_waiting_))
        return;
    w.il_playtaskid = candidate;
    if (bc_o_dw* dw = w.tab_m->tabpage_player->dw_playlist)
        dw->ue_retrieve();
}

void bc_n_player::dw_playlist_ue_retrieve() {
    datastore* dw = playlist();
    // Asked again while the list loads in steps (a music task began or ended in one of them): the load
    // under way ends at its next step, and the one below reads the list of the task current now.
    if (playlist_loading_) {
        playlist_again_ = true;
        if (dw)
            dw->reset();
        return;
    }
    // Inside another list's step it would load whole, holding the clock: it loads once that one has.
    if (datastore::loading_in_steps()) {
        if (!std::exchange(playlist_waiting_, true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (std::exchange(playlist_waiting_, false))
                        dw_playlist_ue_retrieve();
                },
                Qt::QueuedConnection);
        return;
    }
    playlist_waiting_ = false;
    playlist_loading_ = true;
    long count = 0;
    do {
        playlist_again_ = false;
        nstring name;
        nlong mode, volume;
        sqlca().select_into(
            QStringLiteral("select taskname, playmode, taskvolume from bc_t_playtask where taskid = ?"),
            {w.il_playtaskid}, {name, mode, volume});
        if (mode)
            w.ii_playmode = qint32(*mode);
        if (volume)
            w.ii_relativevolume = qint32(*volume);
        w.is_playtaskname = name.value_or(QString());
        if (dw) {
            // The retrieve sorts by the list's own criteria, those of a header click too.
            playlist_failed_ = dw->retrieve({w.il_playtaskid}) < 0;
            count = dw->rowcount();
        }
    } while (playlist_again_);
    playlist_loading_ = false;
    w.st_playmode->setText(w.ii_playmode == 1 ? QStringLiteral("顺序") : QStringLiteral("随机"));
    w.tab_m->tabpage_player->st_playtaskname->setText(
        w.il_playtaskid == 0 ? QStringLiteral("默认播放列表，共 %1 首").arg(count)
                             : QStringLiteral("歌曲任务[%1]播放列表，共 %2 首")
                                   .arg(w.is_playtaskname, QString::number(count)));
    wf_player_setplayflag();
    w.ue_state();
}

void bc_n_player::wf_player_setplayflag() {
    mark_playlist_row(w.il_musicid);
    mark_row(playtasks(), QStringLiteral("taskid"), w.il_playtaskid);
}

const bc_n_player::playlist_index& bc_n_player::index_of_playlist() {
    const datastore* dw = playlist();
    if (index_.dw == dw && dw && index_.revision == dw->revision())
        return index_;
    index_ = playlist_index();
    index_.dw = dw;
    if (!dw)
        return index_;
    index_.revision = dw->revision();
    const int playtime = playtime_column(*dw);
    const int musicid = dw->column_index(QStringLiteral("musicid")) + 1;
    const int flag = dw->column_index(QStringLiteral("playflag")) + 1;
    for (long r = 1, n = dw->rowcount(); r <= n; ++r) {
        if (const auto at = minute_of(dw->getitemdatetime(r, playtime)))
            index_.timed.push_back({r, *at});
        else
            index_.untimed.push_back(r);
        index_.row_of.insert(whole(dw->getitemnumber(r, musicid)), r);  // keeps the later; fixed below
        if (flag > 0 && whole(dw->getitemnumber(r, flag)) != 0)
            index_.marked.push_back(r);
    }
    // The first row of a song that stands twice.
    for (long r = dw->rowcount(); r >= 1; --r)
        index_.row_of[whole(dw->getitemnumber(r, musicid))] = r;
    return index_;
}

void bc_n_player::mark_playlist_row(qint32 musicid) {
    datastore* dw = playlist();
    if (!dw || dw->column_index(QStringLiteral("playflag")) < 0)
        return;
    const int flag = dw->column_index(QStringLiteral("playflag")) + 1;
    const playlist_index& index = index_of_playlist();
    const long row = index.row_of.value(musicid, 0);
    std::vector<long> marked = index.marked;
    for (const long r : marked)
        if (r != row)
            dw->setitem(r, flag, 0);
    if (row > 0 && whole(dw->getitemnumber(row, flag)) != 1)
        dw->setitem(row, flag, 1);
    // The marks are no part of what the index holds.
    index_.marked = row > 0 ? std::vector<long>{row} : std::vector<long>{};
    index_.revision = dw->revision();
}

// Song playback.

bool bc_n_player::refused() const {
    const QString text = !w.ib_work  ? QStringLiteral("系统处于非工作时段，不可播放歌曲！")
                         : w.ib_ling ? QStringLiteral("系统处于打铃状态，不可播放歌曲！")
                                     : QString();
    if (text.isEmpty())
        return false;
    messagebox(gs_sysname, text, mb_icon::exclamation, mb_buttons::ok);
    return true;
}

void bc_n_player::restart_poll() {
    if (w.iuo_player)
        w.iuo_player->Start(poll_seconds);
}

void bc_n_player::start_media(const QString& path, qint32 volume, qint32 times) {
    media_player& p = *w.ole_player;
    p.set_url(path);
    p.settings.set_volume(volume);
    p.settings.set_playcount(times);
    started_at_ = runtime_clock::now();
    started_playing_ = false;
    p.controls.play();
}

void bc_n_player::wf_player_play(qint32 al_musicid) {
    if (refused())
        return;
    if (w.iuo_player)
        w.iuo_player->Stop();
    nstring name, path;
    nlong volume, times;
    const bool found =
        sqlca().select_into(
            QStringLiteral("select musicname, playvolume, musicpath, playtimes from bc_t_playlist "
                           "where musicid = ?"),
            {al_musicid}, {name, volume, path, times}) &&
        sqlca().sqlcode == 0;
    const QString file = runtime_paths::named_path(path.value_or(QString()));
    if (const QString reason = unplayable_reason(file); !reason.isEmpty()) {
        // A key without a row is no song: a list read before the row was deleted.
        if (found) {
            const QString point = QStringLiteral("错误歌曲[%1]").arg(name.value_or(QString()));
            log_skipped_song(
                file.isEmpty() ? QStringLiteral("#%1").arg(al_musicid) : file,
                {.point = point,
                 .text = reason,
                 .script = QStringLiteral("%1,位置[%2],编号[%3]")
                               .arg(point, path.value_or(QString()), QString::number(al_musicid)),
                 .event = QStringLiteral("wf_player_play")});
        }
        restart_poll();
        return;
    }
    w.ii_musicvolume = qRound(double(volume.value_or(0) * w.ii_relativevolume) / 100.0);
    start_media(file, w.il_bmid == 1 ? w.ii_bmvolume : w.ii_musicvolume, qint32(times.value_or(0)));
    w.il_musicid = al_musicid;
    w.is_musicname = name.value_or(QString());
    w.is_musicpath = file;
    wf_player_setplayflag();
    restart_poll();
    w.ue_state();
}

void bc_n_player::wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume,
                                 qint32 ai_times) {
    if (refused())
        return;
    if (w.iuo_player)
        w.iuo_player->Stop();
    const QString file = runtime_paths::named_path(as_path);
    if (const QString reason = unplayable_reason(file); !reason.isEmpty()) {
        log_skipped_song(file, {.point = QStringLiteral("歌曲播放失败，可能由于歌曲错误导致"),
                                .text = reason,
                                .script = QStringLiteral("错误歌曲[%1],位置[%2]").arg(as_name, as_path),
                                .event = QStringLiteral("wf_player_play")});
        restart_poll();
        return;
    }
    start_media(file, ai_volume, ai_times);
    // No playlist song plays now: the mark leaves the one that did.
    w.il_musicid = 0;
    w.is_musicname = as_name;
    w.is_musicpath = as_path;
    wf_player_setplayflag();
    restart_poll();
    w.ue_state();
}

// Player poll and next-song choice.

void bc_n_player::ue_init_player() {
    if (!w.iuo_player)
        w.iuo_player = new pqx_n_timing(&w);
    w.iuo_player->of_setobject(&w, QStringLiteral("ue_player"));
    // On the even seconds: a timed song or a music task starts as its minute begins.
    w.iuo_player->set_aligned(true);
    w.iuo_player->Start(poll_seconds);
}

void bc_n_player::ue_player() {
    // A song started in a minute whose bell is still to ring would be cut at once.
    if (!w.ib_work || w.ib_ling || w.bell_pending())
        return;
    if (w.ib_broadcast && w.il_bmid != 1)
        return;
    // The playlist of this minute, also when the poll comes before the window timer in the second.
    wf_player_playlist();
    // Half a list would start a song twice or pass one by: the next poll chooses from the whole list.
    if (playlist_loading_ || playlist_waiting_)
        return;
    if (const qint32 id = wf_player_getnextmusic(); id != 0)
        wf_player_play(id);
}

qint32 bc_n_player::wf_player_getnextmusic() {
    const QDateTime now = runtime_clock::now();
    datastore* dw = playlist();
    const long n = dw ? dw->rowcount() : 0;
    if (n == 0) {
        w.il_musicid = 0;
        w.is_musicname.clear();
        return 0;
    }

    const QString mark = now.toString(QStringLiteral("yyyyMMddhhmm"));
    if (mark != minute_mark_) {
        minute_mark_ = mark;
        timed_started_.clear();
    }
    const int minute = minute_of(now.time());
    const int musicid = dw->column_index(QStringLiteral("musicid")) + 1;
    const playlist_index& index = index_of_playlist();
    for (const auto& [r, at] : index.timed) {
        if (at != minute)
            continue;
        const qint32 id = whole(dw->getitemnumber(r, musicid));
        if (id != w.il_musicid && !timed_started_.contains(id)) {
            timed_started_.insert(id);
            return id;
        }
    }

    const int state = w.ole_player->playstate();
    const bool hung = never_started(state);
    if (is_busy(state) && !hung)
        return 0;
    if (state == media_player::ready || hung)
        failed_ = current_song();
    if (hung)
        w.ole_player->controls.stop();
    if (failed_) {
        log_failed_song(*failed_);
        failed_.reset();
    }

    if (wf_player_checktime(0)) {
        wf_player_setstatus(QStringLiteral("歌曲全部设置为定时播放"), QStringLiteral("RED"));
        return 0;
    }
    const std::vector<long>& untimed = index_of_playlist().untimed;
    long row = 0;
    if (w.ii_playmode == 1) {
        // The next untimed row after the current one, round the end of the list.
        const long from = w.il_currow >= n ? 0 : w.il_currow;
        const auto next = std::upper_bound(untimed.begin(), untimed.end(), from);
        w.il_currow = next == untimed.end() ? untimed.front() : *next;
        row = w.il_currow;
    } else {
        // Drawn among the untimed rows alone: as even as drawing again on a timed row, and always ends.
        row = untimed[size_t(random_row(long(untimed.size())) - 1)];
    }
    dw->scrolltorow(row);
    return whole(dw->getitemnumber(row, musicid));
}

bool bc_n_player::never_started(int state) const {
    if ((state != media_player::transitioning && state != media_player::buffering) || started_playing_ ||
        !started_at_.isValid())
        return false;
    const QDateTime now = runtime_clock::now();
    return now >= started_at_ && started_at_.secsTo(now) >= 10;
}

long bc_n_player::random_row(long n) {
    const long r = draw_ ? draw_(n) : std::uniform_int_distribution<long>(1, n)(generator_);
    return std::clamp(r, 1L, n);
}

bool bc_n_player::wf_player_checktime(qint32 al_musicid) {
    const playlist_index& index = index_of_playlist();
    if (al_musicid == 0)
        return index.untimed.empty();
    const long row = index.row_of.value(al_musicid, 0);
    return row > 0 && !std::binary_search(index.untimed.begin(), index.untimed.end(), row);
}

bc_n_player::song bc_n_player::current_song() const {
    return {w.il_musicid, w.is_musicname, w.is_musicpath.trimmed()};
}

void bc_n_player::log_failed_song(const song& failed) {
    const QString point = QStringLiteral("错误歌曲[%1]").arg(failed.name);
    log_skipped_song(failed.path, {.point = point,
                                   .number = media_player::ready,
                                   .text = QStringLiteral("Error "),
                                   .script = QStringLiteral("%1,位置[%2]").arg(point, failed.path),
                                   .event = QStringLiteral("wf_player_getnextmusic"),
                                   .line = 34});
}

void bc_n_player::log_skipped_song(const QString& key, const player_errorlog_record& record) {
    if (logged_paths_.contains(key))
        return;
    logged_paths_.insert(key);
    errorlog(record);
}

// Stop, status line and the player's events.

void bc_n_player::wf_player_stop() {
    w.il_musicid = 0;
    w.is_musicname.clear();
    w.ole_player->controls.stop();
}

void bc_n_player::wf_player_setstatus(const QString& as_text, const QString& as_color) {
    write_status_line(w.st_player_status, as_text, as_color);
}

void bc_n_player::playstatechange(int newstate) {
    const unattended_scope nobody_waits;
    const QString& name = w.is_musicname;
    switch (newstate) {
        case media_player::paused:
            wf_player_setstatus(QStringLiteral("暂停:") + name, QStringLiteral("RED"));
            break;
        case media_player::playing:
            // A song that plays again may be logged again should it fail later.
            logged_paths_.remove(w.is_musicpath.trimmed());
            started_playing_ = true;
            wf_player_setstatus(QStringLiteral("播放:") + name, QStringLiteral("GREEN"));
            break;
        case media_player::buffering:
            wf_player_setstatus(QStringLiteral("缓冲:") + name, QStringLiteral("GREEN"));
            break;
        case media_player::transitioning:
            wf_player_setstatus(QStringLiteral("连接:") + name, QStringLiteral("GREEN"));
            break;
        case media_player::ready:
            wf_player_setstatus(QStringLiteral("准备就绪"), QStringLiteral("GREEN"));
            break;
        default:
            wf_player_setstatus(QStringLiteral("欢迎使用") + gs_sysname, QStringLiteral("BLUE"));
            break;
    }
}

void bc_n_player::mediaerror() {
    const unattended_scope nobody_waits;
    failed_ = current_song();
    wf_player_stop();
}
