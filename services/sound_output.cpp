/*
 * Keeps one process-wide pointer to the installed output and turns the flag bits of a play request
 * into calls on it. The stop request is tested first, then the refusals, then the file, so a
 * refused call leaves the current sound alone.
 */
#include "services/sound_output.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/shell/native_path.h"

namespace {

sound_output*& output() {
    static sound_output* o = nullptr;
    return o;
}

}  // namespace

void sound_output::install(sound_output* o) {
    output() = o;
}

sound_output* sound_output::installed() {
    return output();
}

bool sndplaysound(const nstring& soundname, quint16 flags) {
    sound_output* out = output();
    if (!soundname || soundname->isEmpty()) {
        if (out)
            out->stop();
        return true;
    }
    // A sound image in memory has no meaning for a text name.
    if ((flags & snd_memory) || !out)
        return false;
    if ((flags & snd_nostop) && out->playing())
        return false;
    const QString file = native_bare_name(*soundname);
    if (!QFileInfo(file).isFile()) {
        if (!(flags & snd_nodefault))
            QApplication::beep();
        return false;
    }
    const bool async = flags & snd_async;
    // The loop bit counts only together with snd_async: flags 8 play once and wait, flags 9 repeat
    // without waiting.
    return out->play(file, !async, async && (flags & snd_loop));
}

quint16 waveoutgetnumdevs() {
    sound_output* out = output();
    return out ? static_cast<quint16>(std::max(0, out->device_count())) : 0;
}
