#pragma once
// The media-player control: plays one file (or one PCM source) at a time on a libmpv player of its
// own. Its play states are numbered as the program tests them:
//   1 stopped, 2 paused, 3 playing, 6 buffering, 8 media ended, 9 transitioning, 10 ready.
// - Setting url (or a source) stops what plays and loads nothing: the state becomes 10, or 1 for an
//   empty url. controls.play loads it: 9 at once, then 3.
// - play on a stopped or ended control plays its url again from the start; play on a paused one
//   resumes (3); pause and stop on an idle control do nothing.
// - The end of the media gives 8, then 1. Media that can't be played raises mediaerror, then 1.
// - The url names a local file (a path or a file:// address). Anything else, and a file that holds a
//   playlist or refers to other files or addresses, can't be played: nothing but that file is opened.
//   Nor can a file in which check_media_file finds no format the player knows: mpv is never given it.
// - playstate changes at the call; the events follow on the UI thread, in order, after the call has
//   returned. Nothing about an earlier load is reported once a later one has begun.
// Use from the UI thread only. The audio output is audio_output().
#include <QObject>
#include <QString>
#include <memory>

class pcm_source;

class media_player : public QObject {
    Q_OBJECT
  public:
    enum state : int {
        stopped = 1,
        paused = 2,
        playing = 3,
        buffering = 6,
        mediaended = 8,
        transitioning = 9,
        ready = 10,
    };

    explicit media_player(QObject* parent = nullptr);
    ~media_player() override;
    media_player(const media_player&) = delete;
    media_player& operator=(const media_player&) = delete;

    QString url() const;
    void set_url(const QString& url);
    // Raw audio to play in place of a file. A source is read once: play it again and it ends at once.
    void set_source(std::shared_ptr<pcm_source> source);
    int playstate() const;
    // Seconds the loaded media lasts, known once it plays; 0 while unknown.
    double duration() const;

    class settings_group {
      public:
        // 0–100, linear in amplitude: v plays at v/100 of full scale (50 is -6 dB, 30 about -10 dB).
        // It applies at once, also to what plays.
        int volume() const;
        void set_volume(int volume);
        // How many times in a row play plays the media (1 or more); it applies from the next play.
        int playcount() const;
        void set_playcount(int count);

      private:
        friend class media_player;
        explicit settings_group(media_player& player) : player_(player) {}
        media_player& player_;
    };

    class controls_group {
      public:
        void play();
        void pause();
        void stop();
        // Seconds into the media. Set while nothing is loaded, it is where the next play starts.
        double currentposition() const;
        void set_currentposition(double seconds);

      private:
        friend class media_player;
        explicit controls_group(media_player& player) : player_(player) {}
        media_player& player_;
    };

    settings_group settings{*this};
    controls_group controls{*this};

    // The mpv volume that plays at `volume`/100 of full amplitude: mpv's own scale is cubic.
    static double mpv_volume(int volume);

    // The mpv audio output: $TOLVANE_AUDIO_OUTPUT, else the deployment setting "AudioOutput", else
    // the system's own (system_audio_output). Tests set TOLVANE_AUDIO_OUTPUT=null.
    static QString audio_output();
    // The system's outputs in mpv's own order ("") while one of `pipewire_folders` holds PipeWire's
    // client configuration; without one PipeWire is tried last, for its library would only print at
    // every start that it can't load it (its server is reached through PulseAudio as well).
    static QString system_audio_output(const QStringList& pipewire_folders);
    // Where PipeWire looks for its client configuration.
    static QStringList pipewire_folders();

  signals:
    void playstatechange(int newstate);
    void mediaerror();

  private:
    struct impl;
    std::unique_ptr<impl> d_;
};
