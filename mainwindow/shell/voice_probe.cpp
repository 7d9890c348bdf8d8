/*
 * Looks up an engine's token and reads one value under it, "Language" for engine 5 and "VoiceData"
 * for the others; any_installed() stops at the first engine found.
 */
#include "mainwindow/shell/voice_probe.h"

#include "platform/speech/voice_registry.h"

namespace voice_probe {

bool installed(int engine) {
    const QString token = voice_registry::engine_token(engine);
    if (token.isEmpty())
        return true;
    const QString valuename = engine == 5 ? QStringLiteral("Language") : QStringLiteral("VoiceData");
    return !voice_registry::value(token, valuename).isEmpty();
}

bool any_installed() {
    for (int engine = 1; engine <= 5; ++engine)
        if (installed(engine))
            return true;
    return false;
}

}  // namespace voice_probe
