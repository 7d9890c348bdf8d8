/*
 * Maps an engine number to its Chinese voice name and macro language; numbers count from 1, so
 * engine 3 reads words[2].
 */
#include "mainwindow/broadcast/speech_engines.h"

namespace speech_engines {

QString voice_word(int engine) {
    static const char16_t* const words[] = {u"中文女声", u"中文男声", u"英文女声", u"英文男声", u"粤语女声"};
    if (engine < 1 || engine > 5)
        return QString();
    return QString::fromUtf16(words[engine - 1]);
}

QString macro_language(int engine) {
    return engine == 3 || engine == 4 ? QStringLiteral("ENG") : QStringLiteral("CHN");
}

}  // namespace speech_engines
