/*
 * Looks up speech voices in voices.ini, where the section is a voice's token and the keys are its
 * values. Nothing is cached here, and a missing entry comes back as an empty string.
 */
#include "platform/speech/voice_registry.h"

#include "platform/runtime/ini_file.h"
#include "platform/runtime/runtime_paths.h"

namespace voice_registry {

QString file() {
    return runtime_paths::bare_name(QStringLiteral("voices.ini"));
}

QString value(const QString& token, const QString& valuename) {
    if (token.isEmpty())
        return QString();
    return profilestring(file(), token, valuename, QString());
}

// The result ends in a slash, as in "voices/VW Julie/".
QString data_folder(const QString& token) {
    const QString folder = value(token, QStringLiteral("VoiceData"));
    if (folder.isEmpty())
        return QString();
    return runtime_paths::bare_name(runtime_paths::join_path(folder, QString()));
}

QString engine_token(int engine) {
    static const char* const tokens[] = {"VW Hui", "VW Liang", "VW Julie", "VW Paul", "VEXLOSoft CHTFemale"};
    // Keeps the index within 0 to 4; the empty token returned otherwise has no values.
    if (engine < 1 || engine > 5)
        return QString();
    return QString::fromLatin1(tokens[engine - 1]);
}

}  // namespace voice_registry
