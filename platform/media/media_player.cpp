/*
 * Plays one local file or one PCM source at a time through libmpv and reports its progress as play
 * states. A play request starts a load, which hands mpv a "loadfile" command and remembers the
 * playlist entry it returns; mpv's events are then matched against that entry and move the state
 * on. mpv signals from its own threads, so its wakeup only queues a call that drains the events on
 * the player's thread. State changes take effect at once, but their signals are queued as notes
 * and emitted later, and notes left from an earlier load are dropped.
 */
#include "platform/media/media_player.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <clocale>
#include <cmath>
#include <deque>
#include <mutex>

#include "platform/media/media_file.h"
#include "platform/media/pcm_source.h"
#include "platform/runtime/settings.h"

namespace {

constexpr char source_protocol[] = "tolvane-pcm";
// Sent along when the property is observed and returned in each of its events, which is how
// handle() recognises them.
constexpr quint64 cache_flag_id = 1;

// One stream mpv opened on a source; the source stays alive while mpv reads it.
struct source_stream {
    // Shared with the player: the player may drop its source while mpv still has the stream open.
    std::shared_ptr<pcm_source> source;
};

// The source's answer goes to mpv unchanged, so pcm_source::read has to follow mpv's convention:
// the number of bytes, 0 at the end, negative for an error.
int64_t read_source(void* cookie, char* buf, uint64_t nbytes) {
    return static_cast<source_stream*>(cookie)->source->read(buf, qint64(nbytes));
}

// mpv's last call for a stream; it frees what open_source allocated and with it the stream's share
// in the source.
void close_source(void* cookie) {
    delete static_cast<source_stream*>(cookie);
}

// mpv may call this while read_source is waiting on another thread, to make that read return.
void cancel_source(void* cookie) {
    static_cast<source_stream*>(cookie)->source->cancel();
}

// The local file a url names (a path or a file:// address), absolute; empty for anything else. mpv
// takes whatever names a protocol ("http://", "av://", "-" for standard input) as one to open.
QString local_file(const QString& url) {
    QString path = url;
    if (url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl address(url);
        if (!address.isLocalFile())
            return QString();
        path = address.toLocalFile();
    } else if (url.contains(QLatin1String("://"))) {
        return QString();
    }
    // Asking for an existing regular file also settles odd names: "-" is accepted only if a file
    // of that name exists, and then leaves as an absolute path, which mpv can't take for standard
    // input.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    return info.absoluteFilePath();
}

// Returns a started handle that the caller must end with mpv_terminate_destroy, or null if mpv
// can't be created or started. The locale change applies to the whole process.
mpv_handle* create_mpv() {
    // libmpv refuses to start under a locale whose numbers are not written the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* h = mpv_create();
    if (!h)
        return nullptr;
    // An empty name leaves the choice of the output to mpv.
    const QByteArray ao = media_player::audio_output().toUtf8();
    if (!ao.isEmpty())
        mpv_set_option_string(h, "ao", ao.constData());
    // Audio only, nothing of the user's own mpv set-up, nothing written back.
    static const char* const options[][2] = {
        {"config", "no"},
        {"terminal", "no"},
        {"idle", "yes"},
        {"vid", "no"},
        {"audio-display", "no"},
        {"force-window", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        // A file that holds a playlist, or a stream that names others, is played alone or not at all:
        // nothing inside a file may make the player open another file or a network address.
        {"access-references", "no"},
        {"load-unsafe-playlists", "no"},
        {"demuxer-lavf-o", "protocol_whitelist=file"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"keep-open", "no"},
        {"resume-playback", "no"},
        {"save-position-on-quit", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"volume-max", "100"},
        {"audio-client-name", "Tolvane"},
        // The end of a file is reported once its sound has been heard, not once it has been decoded.
        {"gapless-audio", "no"},
    };
    // These go in before mpv_initialize, because "config" among others is read while mpv starts.
    // The results aren't checked, so an option that this libmpv lacks doesn't prevent the start.
    for (const auto& o : options)
        mpv_set_option_string(h, o[0], o[1]);
    if (mpv_initialize(h) < 0) {
        mpv_terminate_destroy(h);
        return nullptr;
    }
    return h;
}

}  // namespace

// Everything here runs on the player's thread except open_source and wakeup, which mpv calls on
// its own. What those two share with the rest is guarded: opening by source_mutex, wakeup_posted
// by being atomic.
struct media_player::impl {
    enum class note_kind { state, error };
    struct note {
        quint64 generation;
        note_kind kind;
        int state;
    };

    media_player* q;
    mpv_handle* mpv = nullptr;
    QString url;
    std::shared_ptr<pcm_source> source;
    // Changed at once, ahead of its signal, so playstate() can already show a state whose
    // playstatechange is still queued.
    int state = stopped;
    int volume = 100;
    // The total number of plays, at least 1; mpv is given the repeats, one fewer.
    int playcount = 1;
    // Where the next load begins, in seconds; used up by that load.
    double start_at = 0;
    // The mpv playlist entry of the current load; 0 when nothing is loaded.
    int64_t entry = 0;
    // Set by mpv's start event for this entry. Until then, restart and cache events may still
    // belong to the file before it.
    bool entry_started = false;
    // mpv has started playing the entry's audio (or would have, but for a pause).
    bool restarted = false;
    // Counts loads: a note made for an earlier load is never delivered.
    quint64 generation = 0;
    std::deque<note> notes;
    // True while deliver() emits, so that a handler running its own event loop can't start a
    // second delivery inside the first.
    bool delivering = false;
    std::atomic<bool> wakeup_posted{false};

    // What mpv opens next through source_protocol; handed over once.
    std::mutex source_mutex;
    std::shared_ptr<pcm_source> opening;

    // The protocol is registered before any load can name it, and the wakeup comes last, when
    // everything it may lead to is ready. If mpv didn't start, the object remains usable and each
    // load ends in fail().
    explicit impl(media_player* owner) : q(owner) {
        mpv = create_mpv();
        if (!mpv)
            return;
        mpv_observe_property(mpv, cache_flag_id, "paused-for-cache", MPV_FORMAT_FLAG);
        mpv_stream_cb_add_ro(mpv, source_protocol, this, &impl::open_source);
        apply_volume();
        mpv_set_wakeup_callback(mpv, &impl::wakeup, this);
    }

    ~impl() {
        if (!mpv)
            return;
        // The order matters: first no new wakeups for an object that is going away, then the
        // source is cancelled so that a waiting read returns, and only then is mpv ended, which
        // waits for its threads.
        mpv_set_wakeup_callback(mpv, nullptr, nullptr);
        if (source)
            source->cancel();
        mpv_terminate_destroy(mpv);
    }

    static int open_source(void* user_data, char*, mpv_stream_cb_info* info) {
        auto* self = static_cast<impl*>(user_data);
        std::shared_ptr<pcm_source> s;
        {
            // Held just for the move. Taking the pointer out means one load can be opened once: a
            // further open finds nothing and fails.
            std::lock_guard lock(self->source_mutex);
            s = std::move(self->opening);
        }
        if (!s)
            return MPV_ERROR_LOADING_FAILED;
        // From here the stream belongs to mpv, which gives it back through close_source.
        info->cookie = new source_stream{std::move(s)};
        info->read_fn = &read_source;
        info->close_fn = &close_source;
        info->cancel_fn = &cancel_source;
        return 0;
    }

    // Called on an mpv thread; the events are drained on the UI thread.
    static void wakeup(void* ctx) {
        auto* self = static_cast<impl*>(ctx);
        // Many wakeups collapse into one queued call: only the one that finds the flag clear
        // posts.
        if (self->wakeup_posted.exchange(true))
            return;
        QMetaObject::invokeMethod(
            self->q,
            [self] {
                // Cleared before draining. Were it cleared afterwards, an event arriving just
                // after the last look at the queue would post no call and stay unseen.
                self->wakeup_posted = false;
                self->drain();
            },
            Qt::QueuedConnection);
    }

    // The states in which mpv has, or is getting, something to play; ready, stopped and mediaended
    // are not among them.
    bool active() const {
        return state == paused || state == playing || state == buffering || state == transitioning;
    }

    void set_state(int s) {
        state = s;
        post(note_kind::state, s);
    }

    void post(note_kind kind, int s) {
        const bool idle = notes.empty();
        notes.push_back({generation, kind, s});
        // A queue that already held notes has its call pending, and a running deliver() picks up
        // new notes in its loop, so one call is enough.
        if (idle && !delivering)
            QMetaObject::invokeMethod(
                q, [this] { deliver(); }, Qt::QueuedConnection);
    }

    void deliver() {
        if (delivering)
            return;
        delivering = true;
        // A handler may delete the player, and this object with it. After that no member may be
        // touched, not even to reset delivering.
        QPointer<media_player> alive(q);
        while (!notes.empty()) {
            // Copied and removed before the signal, since a handler may add notes of its own.
            const note n = notes.front();
            notes.pop_front();
            // For example, a "stopped" queued in load 3 is skipped if load 4 has begun by the time
            // it comes up.
            if (n.generation != generation)
                continue;
            if (n.kind == note_kind::error)
                emit q->mediaerror();
            else
                emit q->playstatechange(n.state);
            if (!alive)
                return;
        }
        delivering = false;
    }

    void apply_volume() {
        if (!mpv)
            return;
        double v = mpv_volume(volume);
        mpv_set_property(mpv, "volume", MPV_FORMAT_DOUBLE, &v);
    }

    // Drops the loaded media without reporting anything.
    void unload() {
        // mpv answers "stop" with an end event for the entry. It is drained later, when entry is
        // already 0, so handle() ignores it and no failure is reported.
        if (entry && mpv) {
            const char* cmd[] = {"stop", nullptr};
            mpv_command(mpv, cmd);
        }
        if (source)
            source->cancel();
        forget_entry();
    }

    void forget_entry() {
        entry = 0;
        entry_started = false;
        restarted = false;
    }

    void load() {
        // Raised first, so that the notes of this load carry the new number and those still queued
        // go stale.
        ++generation;
        start_loading();
        // start_loading returns nothing; a nonzero entry is its sign of success.
        if (entry) {
            set_state(transitioning);
            return;
        }
        // Reported as an asynchronous failure would be, so callers see one shape of failure.
        set_state(transitioning);
        fail();
    }

    void start_loading() {
        // Taken and cleared up front, so a failed load uses up the start position too.
        const double start = start_at;
        start_at = 0;
        forget_entry();
        if (!mpv || (url.isEmpty() && !source))
            return;
        // The pause flag belongs to the player and not to a file: left on by an earlier pause(),
        // it would hold the new load silent.
        int no = 0;
        mpv_set_property(mpv, "pause", MPV_FORMAT_FLAG, &no);
        QByteArray target;
        // "loop-file" counts repeats after the first play: a playcount of 3 becomes "loop-file=2".
        QByteArray options =
            "loop-file=" + (playcount > 1 ? QByteArray::number(playcount - 1) : QByteArray("no"));
        if (start > 0)
            options += ",start=" + QByteArray::number(start, 'f', 3);
        // The source has to be in place before the command is sent, because mpv may open the
        // stream on its thread at once.
        if (source) {
            {
                std::lock_guard lock(source_mutex);
                opening = source;
            }
            target = QByteArray(source_protocol) + "://" + QByteArray::number(generation);
            // The samples come without a header, so mpv can't detect their layout and is told it:
            // signed 16-bit little-endian, with the source's rate and channels.
            options += ",demuxer=rawaudio,demuxer-rawaudio-format=s16le,demuxer-rawaudio-rate=" +
                       QByteArray::number(source->sample_rate()) +
                       ",demuxer-rawaudio-channels=" + QByteArray::number(source->channels());
        } else {
            const QString file = local_file(url);
            // Returning with entry still 0 makes load() report the failure.
            if (file.isEmpty() || check_media_file(file) != media_file::playable)
                return;
            target = file.toUtf8();
        }
        // The arguments are passed by name because the place of "options" in loadfile's positional
        // list differs between mpv versions.
        mpv_node values[4];
        char* keys[4] = {const_cast<char*>("name"), const_cast<char*>("url"), const_cast<char*>("flags"),
                         const_cast<char*>("options")};
        const char* texts[4] = {"loadfile", target.constData(), "replace", options.constData()};
        for (int i = 0; i < 4; ++i) {
            values[i].format = MPV_FORMAT_STRING;
            // mpv only reads these during the call; the const_cast is there because mpv_node has
            // no const string. target and options must live until the call returns.
            values[i].u.string = const_cast<char*>(texts[i]);
        }
        mpv_node_list list{4, values, keys};
        mpv_node args;
        args.format = MPV_FORMAT_NODE_MAP;
        args.u.list = &list;
        mpv_node result;
        if (mpv_command_node(mpv, &args, &result) < 0)
            return;
        if (result.format == MPV_FORMAT_NODE_MAP) {
            // The id mpv gave the new entry, the key by which handle() tells this load's start and
            // end from others.
            for (int i = 0; i < result.u.list->num; ++i)
                if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64)
                    entry = result.u.list->values[i].u.int64;
        }
        mpv_free_node_contents(&result);
    }

    void fail() {
        forget_entry();
        // Set directly and not through set_state, so that the error is queued before the state.
        // Both handlers find the player stopped, and a mediaerror handler that starts a new load
        // thereby discards the "stopped" still waiting.
        state = stopped;
        post(note_kind::error, 0);
        post(note_kind::state, stopped);
    }

    void drain() {
        if (!mpv)
            return;
        // Runs until the queue is empty, because one call may stand for many wakeups; the timeout
        // of 0 keeps it from blocking the thread.
        for (;;) {
            mpv_event* e = mpv_wait_event(mpv, 0);
            if (e->event_id == MPV_EVENT_NONE)
                break;
            handle(e);
        }
    }

    void handle(const mpv_event* e) {
        switch (e->event_id) {
            case MPV_EVENT_START_FILE:
                if (entry && static_cast<mpv_event_start_file*>(e->data)->playlist_entry_id == entry)
                    entry_started = true;
                break;
            case MPV_EVENT_PLAYBACK_RESTART:
                if (!entry_started)
                    break;
                // Recorded in any state, while only a transitioning player moves to playing. One
                // paused during the load stays paused, and play() later reads the flag to choose
                // between playing and transitioning. mpv also sends this event after a seek, which
                // then changes nothing.
                restarted = true;
                if (state == transitioning)
                    set_state(playing);
                break;
            case MPV_EVENT_PROPERTY_CHANGE: {
                if (e->reply_userdata != cache_flag_id || !entry_started)
                    break;
                const auto* p = static_cast<mpv_event_property*>(e->data);
                // mpv sends the event without a value when the property is unavailable; the data
                // may be read only for the flag format.
                if (p->format != MPV_FORMAT_FLAG)
                    break;
                const bool waiting = *static_cast<int*>(p->data) != 0;
                // Only playing and buffering swap here, so a cache event can't end a pause or a
                // load.
                if (waiting && state == playing)
                    set_state(buffering);
                if (!waiting && state == buffering)
                    set_state(playing);
                break;
            }
            case MPV_EVENT_END_FILE: {
                const auto* end = static_cast<mpv_event_end_file*>(e->data);
                if (!entry || end->playlist_entry_id != entry)
                    break;  // an earlier load's end
                forget_entry();
                if (source)
                    source->cancel();
                // A natural end reports mediaended and then stopped, and the state rests at
                // stopped. Any other reason counts as a failure; the player's own stop doesn't
                // reach this point because unload() has cleared the entry.
                if (end->reason == MPV_END_FILE_REASON_EOF) {
                    set_state(mediaended);
                    set_state(stopped);
                } else {
                    fail();
                }
                break;
            }
            default:
                break;
        }
    }
};

media_player::media_player(QObject* parent) : QObject(parent), d_(std::make_unique<impl>(this)) {}

// Defined here because destroying d_ needs the complete impl.
media_player::~media_player() = default;

QString media_player::url() const {
    return d_->url;
}

void media_player::set_url(const QString& url) {
    // Done while the old source is still set, because unload() cancels it.
    if (d_->active()) {
        d_->unload();
        d_->set_state(stopped);
    }
    d_->url = url;
    d_->source.reset();
    d_->start_at = 0;
    if (!url.isEmpty())
        d_->set_state(ready);
    else if (d_->state != stopped)
        d_->set_state(stopped);
}

void media_player::set_source(std::shared_ptr<pcm_source> source) {
    // Clears the old media first, so a url and a source are never set together. A null source
    // leaves the player with nothing to play.
    set_url(QString());
    d_->source = std::move(source);
    if (d_->source)
        d_->set_state(ready);
}

int media_player::playstate() const {
    return d_->state;
}

// The environment variable wins over the setting, and the setting over what the system suggests.
QString media_player::audio_output() {
    const QString forced = qEnvironmentVariable("TOLVANE_AUDIO_OUTPUT");
    if (!forced.isEmpty())
        return forced;
    const QString configured = settings::get(QStringLiteral("AudioOutput"));
    if (!configured.isEmpty())
        return configured;
    return system_audio_output(pipewire_folders());
}

// A client.conf in one of the folders is taken as a sign of PipeWire, and the empty result leaves
// the choice to mpv. Otherwise PulseAudio and ALSA are tried first; the trailing comma lets mpv go
// on to its other outputs.
QString media_player::system_audio_output(const QStringList& folders) {
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/client.conf")))
            return {};
    return QStringLiteral("pulse,alsa,");
}

QStringList media_player::pipewire_folders() {
    const QString home =
        qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    // A variable that isn't set gives an empty entry, which system_audio_output skips.
    return {qEnvironmentVariable("PIPEWIRE_CONFIG_DIR"), home + QStringLiteral("/pipewire"),
            QStringLiteral("/etc/pipewire"), QStringLiteral("/usr/share/pipewire")};
}

// mpv cubes its volume to get the gain, so the cube root makes the gain linear: 50 becomes about
// 79.4, and 0.794 cubed is 0.5.
double media_player::mpv_volume(int volume) {
    return 100.0 * std::cbrt(qBound(0, volume, 100) / 100.0);
}

int media_player::settings_group::volume() const {
    return player_.d_->volume;
}

void media_player::settings_group::set_volume(int volume) {
    player_.d_->volume = qBound(0, volume, 100);
    player_.d_->apply_volume();
}

int media_player::settings_group::playcount() const {
    return player_.d_->playcount;
}

void media_player::settings_group::set_playcount(int count) {
    // Read when a load starts, so a change doesn't affect what is already playing.
    player_.d_->playcount = qMax(1, count);
}

void media_player::controls_group::play() {
    impl& d = *player_.d_;
    if (d.url.isEmpty() && !d.source)
        return;
    switch (d.state) {
        case paused:
            if (d.entry) {
                int no = 0;
                mpv_set_property(d.mpv, "pause", MPV_FORMAT_FLAG, &no);
                // Paused while it loaded: it plays once loaded.
                d.set_state(d.restarted ? playing : transitioning);
            } else {
                d.load();
            }
            break;
        case playing:
        case buffering:
        case transitioning:
            break;
        // Stopped, ready and ended media are loaded anew, from start_at if one was set.
        default:
            d.load();
    }
}

void media_player::controls_group::pause() {
    impl& d = *player_.d_;
    // Pausing during a load is allowed: mpv keeps the flag and holds the file once it is open.
    if (d.state != playing && d.state != buffering && d.state != transitioning)
        return;
    int yes = 1;
    mpv_set_property(d.mpv, "pause", MPV_FORMAT_FLAG, &yes);
    d.set_state(paused);
}

void media_player::controls_group::stop() {
    impl& d = *player_.d_;
    if (d.state == stopped)
        return;
    d.unload();
    d.set_state(stopped);
}

double media_player::duration() const {
    const impl& d = *d_;
    double seconds = 0;
    // Before the entry has started, mpv could still answer for the previous file, so the duration
    // is 0 until then.
    if (!d.entry || !d.entry_started || mpv_get_property(d.mpv, "duration", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return 0;
    return seconds;
}

double media_player::controls_group::currentposition() const {
    const impl& d = *player_.d_;
    // With nothing loaded, this reads back the position that the next load will start from.
    if (!d.entry)
        return d.start_at;
    double pos = 0;
    if (!d.entry_started || mpv_get_property(d.mpv, "time-pos", MPV_FORMAT_DOUBLE, &pos) < 0)
        return 0;
    return pos;
}

void media_player::controls_group::set_currentposition(double seconds) {
    impl& d = *player_.d_;
    seconds = qMax(0.0, seconds);
    // mpv has nothing to seek in yet, so the position waits for the next load, which passes it as
    // "start".
    if (!d.entry) {
        d.start_at = seconds;
        return;
    }
    // Seconds with three decimals and a point, as mpv reads them: 90.5 becomes "90.500".
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char* cmd[] = {"seek", target.constData(), "absolute", nullptr};
    mpv_command(d.mpv, cmd);
}
