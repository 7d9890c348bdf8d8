/*
 * Forwards each port call to the free function of the same name and hands its result back
 * unchanged. The leading :: is needed, because the plain name would find the member itself and
 * recurse without end.
 */
#include "mainwindow/broadcast/speech_library.h"

#include "platform/speech/tts.h"

bool speech_library::tts_open(QObject* window) {
    return ::tts_open(window);
}
bool speech_library::tts_setlanguage(unsigned engine) {
    return ::tts_setlanguage(engine);
}
bool speech_library::tts_setrate(int rate) {
    return ::tts_setrate(rate);
}
bool speech_library::tts_setvolume(int volume) {
    return ::tts_setvolume(volume);
}
bool speech_library::tts_play(const QString& text) {
    return ::tts_play(text);
}
bool speech_library::tts_playwavfile(const QString& path) {
    return ::tts_playwavfile(path);
}
bool speech_library::tts_outwavfile(const QString& path, const QString& text) {
    return ::tts_outwavfile(path, text);
}
bool speech_library::tts_stop() {
    return ::tts_stop();
}
bool speech_library::tts_processmessage() {
    return ::tts_processmessage();
}
