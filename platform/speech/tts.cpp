/*
 * Puts plain functions in front of a single tts_engine for the whole process. tts_open creates it,
 * tts_close takes it away, and the functions between forward to it or return false while there is
 * none. The pointer has no lock, so the calls belong on one thread, the one that runs the window's
 * events.
 */
#include "platform/speech/tts.h"

#include <QCoreApplication>
#include <memory>

#include "platform/runtime/settings.h"
#include "platform/speech/tts_engine.h"

namespace {

// Returns a reference to the pointer, so that opening and closing can replace it.
tts_engine*& engine() {
    static tts_engine* e = nullptr;
    return e;
}

void close_at_exit() {
    tts_close();
}

}  // namespace

bool tts_open(QObject* window) {
    if (engine()) {
        engine()->set_window(window);
        return true;
    }
    auto synth = std::make_unique<speech_synthesizer>(settings::get(QStringLiteral("EspeakData")));
    if (!synth->ok())
        return false;
    engine() = new tts_engine(window, std::move(synth));
    // The static runs its initializer once, so reopening does not register the routine again. Qt
    // calls it while the QCoreApplication is being destroyed; if the library is closed by then, it
    // does nothing.
    static const bool registered = (qAddPostRoutine(&close_at_exit), true);
    Q_UNUSED(registered);
    return true;
}

bool tts_close() {
    tts_engine* e = engine();
    if (!e)
        return false;
    // Cleared first, so a handler that closes the library can open a new engine at once, while the
    // old one is still finishing its delivery.
    engine() = nullptr;
    e->close();
    // Closed by a handler of its own notifications: it goes once that handler has returned.
    if (e->delivering())
        e->deleteLater();
    else
        delete e;
    return true;
}

bool tts_setlanguage(unsigned engine_number) {
    return engine() && engine()->set_language(engine_number);
}

bool tts_setrate(int rate) {
    if (!engine())
        return false;
    engine()->set_rate(rate);
    return true;
}

bool tts_setvolume(int volume) {
    if (!engine())
        return false;
    engine()->set_volume(volume);
    return true;
}

bool tts_play(const QString& text) {
    if (!engine())
        return false;
    engine()->play(text);
    return true;
}

bool tts_playwavfile(const QString& path) {
    if (!engine())
        return false;
    engine()->play_wav(path);
    return true;
}

bool tts_outwavfile(const QString& path, const QString& text) {
    return engine() && engine()->out_wav(path, text);
}

bool tts_stop() {
    if (!engine())
        return false;
    engine()->stop();
    return true;
}

bool tts_processmessage() {
    if (!engine())
        return false;
    engine()->process_messages();
    return true;
}
