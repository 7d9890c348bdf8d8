#pragma once
// The music player engine of the main window: which playlist is current, the two-second poll that
// starts timed songs at their minute and otherwise the next song when the player is idle, playback on
// ole_player, the play marks in the lists and the player's status line.
#include <QDateTime>
#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>
#include <random>

#include "mainwindow/player/player_errorlog.h"
#include "mainwindow/shell/bc_w_main_engines.h"

class bc_w_main;
class datastore;

class bc_n_player : public QObject, public player_engine {
    Q_OBJECT
  public:
    // A whole number drawn uniformly from 1 to n (n ≥ 1).
    using draw_fn = std::function<long(long n)>;

    // Without `draw` the random play mode draws from a generator seeded once, here.
    explicit bc_n_player(bc_w_main& w, draw_fn draw = {});

    void ue_init_player() override;
    void ue_player() override;
    void wf_player_play(qint32 al_musicid) override;
    void wf_player_play(const QString& as_name, const QString& as_path, qint32 ai_volume,
                        qint32 ai_times) override;
    void wf_player_playlist() override;
    void wf_player_setplayflag() override;
    void wf_player_setstatus(const QString& as_text, const QString& as_color) override;
    void wf_player_stop() override;
    qint32 wf_player_getnextmusic() override;
    bool wf_player_checktime(qint32 al_musicid) override;
    void dw_playlist_ue_retrieve() override;

    // Where a failed song's record goes; the program's error log unless replaced.
    std::function<void(const player_errorlog_record&)> errorlog = player_errorlog;

  private:
    struct song {
        qint32 id = 0;
        QString name;
        QString path;
    };

    void playstatechange(int newstate);
    void mediaerror();
    bool refused() const;
    void restart_poll();
    void start_media(const QString& path, qint32 volume, qint32 times);
    // A song that has not begun to play 10 s after it was started (a hung network folder) is broken.
    bool never_started(int state) const;
    song current_song() const;
    void log_failed_song(const song& failed);
    // Writes the record unless one was written for `key` (a song's path) since that song last played.
    void log_skipped_song(const QString& key, const player_errorlog_record& record);
    long random_row(long n);
    datastore* playlist() const;
    datastore* playtasks() const;

    // What a song change asks of the playlist, found once per change of its rows: a list of 100,000
    // songs is asked at every song change.
    struct playlist_index {
        const datastore* dw = nullptr;
        quint64 revision = 0;
        std::vector<long> untimed;                 // rows, ascending
        std::vector<std::pair<long, int>> timed;   // row and minute of the day
        QHash<qint32, long> row_of;                // the first row of each song
        std::vector<long> marked;                  // rows whose play mark is set
    };
    const playlist_index& index_of_playlist();
    void mark_playlist_row(qint32 musicid);

    bc_w_main& w;
    draw_fn draw_;
    std::mt19937 generator_;
    // The timed songs started in the minute of minute_mark_, kept apart from the list so that a reload
    // within that minute does not start them again.
    QString minute_mark_;
    QSet<qint32> timed_started_;
    // A song the player reported it cannot play, until the poll has dealt with it; and the paths already
    // written to the error log, so that a song that keeps failing or being skipped is logged once (a
    // song without a path goes by "#" and its key).
    std::optional<song> failed_;
    QSet<QString> logged_paths_;
    // The playlist failed to load (the database was away): the next selection loads it again.
    bool playlist_failed_ = false;
    // The playlist loads in steps, during which the timers run; asked for again meanwhile; waits for
    // another list's load to end.
    bool playlist_loading_ = false;
    bool playlist_again_ = false;
    bool playlist_waiting_ = false;
    QDateTime started_at_;
    bool started_playing_ = false;
    playlist_index index_;
};
