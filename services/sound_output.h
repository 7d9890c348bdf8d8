#pragma once
// Where the program's short sounds are played (the start-up sound and sounds played by file name). The
// program installs one output at start; without one there is no sound device.
#include <QString>

#include "platform/runtime/nullable.h"

class sound_output {
  public:
    virtual ~sound_output() = default;

    // The sound devices the output can play on; 0 when the machine has none.
    virtual int device_count() = 0;
    // Plays the file from its start in place of the sound playing now. With `wait` it returns when the
    // sound has ended; with `loop` it repeats until stop(). False when the file can't be played.
    virtual bool play(const QString& file, bool wait, bool loop) = 0;
    virtual bool playing() = 0;
    virtual void stop() = 0;

    // The output the program plays on; nullptr for none. The caller keeps ownership.
    static void install(sound_output* output);
    static sound_output* installed();
};

inline constexpr quint16 snd_sync = 0;
inline constexpr quint16 snd_async = 1;
inline constexpr quint16 snd_nodefault = 2;
inline constexpr quint16 snd_memory = 4;
inline constexpr quint16 snd_loop = 8;
inline constexpr quint16 snd_nostop = 16;

// Plays a sound file on the installed output, waiting for its end unless snd_async (snd_loop repeats it
// until the next call). A relative name is found in the data folder. A file that can't be found gives
// the default sound (the desktop's bell) unless snd_nodefault, and false. With snd_nostop nothing is
// interrupted: false while a sound plays. An empty name stops the sound playing and answers true.
bool sndplaysound(const nstring& soundname, quint16 flags);
// The installed output's device count; 0 without an output.
quint16 waveoutgetnumdevs();
