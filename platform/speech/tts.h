#pragma once
// The speech library: texts and WAV files spoken one after the other through the voices of the
// voice registry, with progress reported to a window.
//
// Notifications go to the window given to tts_open as its named events, each taking
// (uint wparam, int lparam) and answering int:
//   ue_tts_event_processmessage  posted when notifications wait: the window calls tts_processmessage,
//                                which then triggers the four below, in order, on the UI thread
//   ue_tts_event_streamstart     a stream starts to sound; wparam: its number (1, 2, ... since tts_open)
//   ue_tts_event_streamend       a stream ends; wparam: its number
//   ue_tts_event_boundary        a word starts to sound; wparam: its 0-based UTF-16 offset in the text
//                                given to tts_play, lparam: its length in UTF-16 units
//   ue_tts_event_audiolevel      wparam: the audio level 0–100 of what sounds now
// Every stream handed over (tts_play, tts_playwavfile) reports exactly one start and one end, in
// order: also one stopped or dropped by tts_stop, and a WAV file that can't be played.
//
// Text: only the element <silence msec="N"/> is honoured (as N milliseconds of silence; offsets still
// count in the text as given); every other character, "<" and "&" included, is plain text.
#include <QString>

class QObject;

// False when espeak-ng or its data can't be set up (the deployment setting "EspeakData" may name
// espeak-ng's data folder). Opening again only changes the window.
bool tts_open(QObject* window);
// Stops all output and releases the engine; what is still to be reported is dropped.
bool tts_close();
// The voice of speech engine 1–5 (the tokens of voice_registry::engine_token); any other number
// takes engine 1's. False when the registry has no voice for it (the voice stays as it was).
bool tts_setlanguage(unsigned engine);
// -10 (slowest) to 10 (fastest); for what is queued from now on.
bool tts_setrate(int rate);
// 0 to 100; for what is queued from now on.
bool tts_setvolume(int volume);
// Returns at once; the text is spoken after everything queued before it.
bool tts_play(const QString& text);
// Returns at once; the file plays as a stream of its own after everything queued before it.
bool tts_playwavfile(const QString& path);
// Writes the speech of `text` as a 16-bit PCM WAV file and returns when done: true only when the
// file holds it.
bool tts_outwavfile(const QString& path, const QString& text);
// Ends the current and all queued output.
bool tts_stop();
// Delivers the notifications that wait (see above).
bool tts_processmessage();
