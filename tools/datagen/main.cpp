// Makes the sounds and pictures a new installation brings, into the folder given as the only argument.
#include <QDir>
#include <QGuiApplication>
#include <QObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <cmath>
#include <functional>

#include "platform/runtime/runtime_paths.h"
#include "platform/speech/tts.h"
#include "tools/datagen/artwork.h"
#include "tools/datagen/audio_writer.h"
#include "tools/datagen/gif_writer.h"
#include "tools/datagen/ico_writer.h"
#include "tools/datagen/sound.h"

namespace {

// Samples a second of the bells, chimes and music. It limits pitch too: partials at 11,025 Hz or
// above are left out by sound::strike.
constexpr int rate = 22050;

// The gong of an electric bell: the modes of a struck plate.
const partial gong[] = {{1.0, 1.0, 0.9}, {2.76, 0.6, 0.5}, {5.40, 0.35, 0.25}, {8.93, 0.2, 0.12}};
// Each row holds a partial's frequency ratio, its level and its decay in seconds. The 4.16 is no
// whole multiple of the base, which gives a metallic ring.
const partial chime[] = {{1.0, 1.0, 1.5}, {2.0, 0.15, 0.8}, {3.0, 0.2, 0.5}, {4.16, 0.1, 0.3}};
// The base decays over 4 seconds, as long as a bar of the calm music, so a chord lasts until the
// next one.
const partial pad[] = {{1.0, 1.0, 4.0}, {2.0, 0.3, 3.0}, {3.0, 0.1, 2.0}};
const partial pluck[] = {{1.0, 1.0, 0.5}, {2.0, 0.5, 0.25}, {3.0, 0.25, 0.15}, {4.0, 0.1, 0.1}};

// Equal temperament from A4, where 12 steps double the frequency: 69 gives 440 Hz, 81 gives 880
// and 60 about 261.6.
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The hammer strikes the gong about twenty times a second while `ringing(t)` holds.
sound bell(double seconds, const std::function<bool(double)>& ringing) {
    sound s(rate, seconds);
    unsigned n = 0;
    // Strokes stop 0.3 seconds before the end, where the closing fade begins. Each rings for 0.5
    // seconds, so nine or ten overlap at 19 a second.
    for (double t = 0; t < seconds - 0.3; t += 1.0 / 19) {
        if (!ringing(t))
            continue;
        // Uneven strokes sound less like a machine, yet repeat exactly on each run: n = 0, 1, 2
        // give 0.85, 0.955 and 0.91.
        const double level = 0.85 + 0.15 * ((n * 37) % 10) / 10.0;
        s.strike(t, 740, level, gong, 0.5);
        // The stroke number also seeds the noise, so it goes up only after the level has been
        // worked out from it.
        s.click(t, 0.3, n++);
    }
    // Overlapping strokes can add up to more than 1, so scaling has to wait until the last one is
    // in.
    s.finish(0.85, 0.002, 0.3);
    return s;
}

sound chimes(std::initializer_list<int> notes, double step) {
    // The 2 extra seconds let the last note die away: four notes 0.45 apart make 3.8 seconds. With
    // steps under 0.2 its 2.2 seconds run past the end, and strike drops the rest under the
    // closing fade.
    sound s(rate, step * static_cast<double>(notes.size()) + 2.0);
    double t = 0;
    for (int n : notes) {
        s.strike(t, note(n), 1.0, chime, 2.2);
        t += step;
    }
    s.finish(0.8, 0.002, 0.4);
    return s;
}

using chord = std::array<int, 3>;

// Slow chords under a gentle line of chimes: calm music to speak over.
sound calm_music() {
    const chord chords[] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const double bar = 4.0;
    // Eight bars of 4 seconds make 32 seconds, in which the four chords come round twice.
    sound s(rate, bar * 8);
    for (int i = 0; i < 8; ++i) {
        const chord& c = chords[i % 4];
        const double at = i * bar;
        for (int n : c)
            s.strike(at, note(n), 0.25, pad, bar, 0.6);
        // The bass is the chord's root an octave lower, with a quicker attack than the chord above
        // it.
        s.strike(at, note(c[0] - 12), 0.3, pad, bar, 0.4);
        // Chimes fall between the seconds, at 0.5, 1.5, 2.5 and 3.5 of each bar. k % 3 takes the
        // chord's notes upwards and then the lowest again, all an octave higher.
        for (int k = 0; k < 4; ++k)
            s.strike(at + k * 1.0 + 0.5, note(c[k % 3] + 12), 0.12, chime, 1.2);
    }
    s.finish(0.7, 0.5, 1.0);
    return s;
}

// Plucked arpeggios over a walking bass: lighter music.
sound bright_music() {
    const chord chords[] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const double beat = 0.5;
    // Twelve bars of four half-second beats make 24 seconds, three rounds of the chords.
    sound s(rate, beat * 4 * 12);
    for (int b = 0; b < 12; ++b) {
        const chord& c = chords[b % 4];
        const double at = b * beat * 4;
        s.strike(at, note(c[0] - 24), 0.5, pluck, beat * 2);
        // The second bass note is a fifth above the first: -17 is 7 semitones over -24. It enters
        // on the third beat, as the first one ends.
        s.strike(at + beat * 2, note(c[0] - 17), 0.4, pluck, beat * 2);
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        // Notes come every quarter second but last half a second, so neighbours overlap.
        for (int k = 0; k < 8; ++k)
            s.strike(at + k * beat / 2, note(c[pattern[k]] + 12), 0.25, pluck, beat);
    }
    s.finish(0.7, 0.05, 1.0);
    return s;
}

// The sample that stands for each speech engine, spoken by that engine's voice.
bool voice_samples(const QDir& out) {
    const struct {
        unsigned engine;
        const char* file;
        const char* text;
    } samples[] = {
        {1, "Music/中文女声效果.MP3", "您好！这是中文女声播音效果，欢迎使用自动广播系统。"},
        {2, "Music/中文男声效果.MP3", "您好！这是中文男声播音效果，欢迎使用自动广播系统。"},
        {3, "Music/英文女声效果.MP3",
         "Hello! This is the English female voice. Welcome to the automatic broadcasting system."},
        {4, "Music/英文男声效果.MP3",
         "Hello! This is the English male voice. Welcome to the automatic broadcasting system."},
        {5, "Music/粤语女声效果.MP3", "你好！呢個係粵語女聲播音效果，歡迎使用自動廣播系統。"},
    };
    // The voices are those of the registry in the data folder being made.
    runtime_paths::set_data_folder(out.path());
    // The folder and the WAV in it are deleted when the function returns, whatever the outcome.
    QTemporaryDir scratch;
    QObject window;
    if (!scratch.isValid() || !tts_open(&window))
        return false;
    const QString wav = scratch.filePath(QStringLiteral("sample.wav"));
    bool ok = tts_setrate(0) && tts_setvolume(100);
    // One WAV path serves all five voices, so each sample must be encoded before the next is
    // spoken. After a failure the rest are skipped, and tts_close is still reached.
    for (const auto& s : samples)
        ok = ok && tts_setlanguage(s.engine) && tts_outwavfile(wav, QString::fromUtf8(s.text)) &&
             audio_writer::mp3_from_wav(wav, out.filePath(QString::fromUtf8(s.file)), 64);
    tts_close();
    return ok;
}

QList<QImage> icon_sizes(int waves, const QColor& tile) {
    QList<QImage> images;
    // Each size is drawn anew instead of being scaled from a larger one. All stay below 256, so
    // the icon directory can state them as they are.
    for (int size : {16, 24, 32, 48, 64, 128})
        images << artwork::speaker(size, waves, tile);
    return images;
}

QList<QImage> tab_icon_sizes(artwork::glyph g) {
    QList<QImage> images;
    for (int size : {16, 24, 32, 48})
        images << artwork::tab_icon(g, size);
    return images;
}

// JPEG and BMP have no transparency: such pictures stand on the window's face colour.
QImage on_face(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(QColor(0xef, 0xef, 0xef));
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // `out` when it is returned.
    QPainter(&out).drawImage(0, 0, picture);
    return out;
}

// The pictures carried inside the program, by their names under "res", into `out`.
bool carried_pictures(const QDir& out) {
    using artwork::glyph;
    // The names are UTF-8 in the source, and fromUtf8 keeps the Chinese ones intact whatever the
    // system's locale.
    const auto at = [&](const char* name) { return out.filePath(QString::fromUtf8(name)); };
    const struct {
        const char* file;
        glyph g;
    } tabs[] = {
        {"播放列表.ico", glyph::list},      {"媒体收藏.ico", glyph::disc},  {"媒体任务.ico", glyph::calendar},
        {"立即播放.ico", glyph::speaker},   {"广播任务.ico", glyph::clock}, {"广播文稿.ico", glyph::document},
        {"播音效果.ico", glyph::equalizer}, {"系统设置.ico", glyph::gear},  {"联系我们.ico", glyph::house}};
    bool ok = true;
    for (const auto& t : tabs)
        ok = ok && ico_writer::write(at(t.file), tab_icon_sizes(t.g));
    // The about page's buttons are 73 x 19 pixels; the share pictures 16 x 16.
    const QColor blue(0x1f, 0x6f, 0xc8), teal(0x12, 0x8c, 0x8c), red(0xc8, 0x3a, 0x4f);
    // The chain stops at the first picture that fails; those already written stay in the folder.
    return ok && artwork::tab_icon(glyph::star, 16).save(at("常用媒体.png"), "PNG") &&
           on_face(artwork::button(glyph::gear, teal, QStringLiteral("远程协助"), 73, 19))
               .save(at("远程协助.jpg"), "JPG", 95) &&
           gif_writer::write(at("旺旺在线.gif"),
                             artwork::button(glyph::speaker, blue, QStringLiteral("在线咨询"), 73, 19)) &&
           artwork::button(glyph::document, blue, QStringLiteral("在线翻译"), 73, 19)
               .save(at("fanyi-logo.png"), "PNG") &&
           artwork::button(glyph::house, teal, QStringLiteral("翻译网站"), 73, 19)
               .save(at("logo2.png"), "PNG") &&
           gif_writer::write(at("QQweibo.gif"), artwork::share(blue, 16)) &&
           gif_writer::write(at("sina.gif"), artwork::share(red, 16)) &&
           artwork::folder_button(19, 20).save(at("select.bmp"), "BMP") &&
           artwork::logo(145, 157).save(at("logo.jpg"), "JPG", 92) &&
           artwork::window_band(794, 88).save(at("banner.png"), "PNG") &&
           artwork::card_front(594, 358).save(at("关注我们_正面.jpg"), "JPG", 92) &&
           artwork::card_back(594, 357).save(at("关注我们_反面.jpg"), "JPG", 92);
}

}  // namespace

int main(int argc, char** argv) {
    // A build machine may have no display, so the offscreen platform is the default. It has to be
    // set before QGuiApplication is constructed, which reads it; a value given by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const char usage[] =
        "usage: tolvane-datagen <data folder holding the copied text files>\n"
        "       tolvane-datagen --pictures <folder of the pictures the program carries>\n";
    if (args.value(1) == QLatin1String("--help")) {
        QTextStream(stdout) << usage;
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--pictures")) {
        const QDir out(args[2]);
        if (out.mkpath(QStringLiteral(".")) && carried_pictures(out))
            return 0;
        QTextStream(stderr) << "tolvane-datagen: cannot write the pictures into " << out.path() << "\n";
        return 1;
    }
    // An option is never taken for the folder to write into.
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        QTextStream(stderr) << usage;
        return 2;
    }
    const QDir out(args[1]);
    // The results go unchecked here, because a folder that can't be made makes the first write
    // into it fail below.
    for (const char* sub : {"Music", "提示音", "Broadcast_files"})
        out.mkpath(QString::fromUtf8(sub));
    const auto at = [&](const char* name) { return out.filePath(QString::fromUtf8(name)); };

    const QColor blue(0x1f, 0x6f, 0xc8);
    const QColor orange(0xe0, 0x7a, 0x1f);
    // The second bell rings for 1 second in every 1.6: at t = 2.0 the remainder is 0.4 and it
    // strikes, at 2.7 it is 1.1 and it pauses. As with the pictures, the first failure ends the
    // chain.
    const bool ok = audio_writer::mp3(at("Music/连续铃声.MP3"), bell(12, [](double) { return true; }), 64) &&
                    audio_writer::mp3(at("Music/间隙铃声.MP3"),
                                      bell(12, [](double t) { return std::fmod(t, 1.6) < 1.0; }), 64) &&
                    audio_writer::mp3(at("Music/舒缓背景音乐.MP3"), calm_music(), 64) &&
                    audio_writer::mp3(at("Music/轻快背景音乐.MP3"), bright_music(), 64) &&
                    audio_writer::wav(at("提示音/提示音01.wav"), chimes({72, 76, 79, 84}, 0.45)) &&
                    audio_writer::wav(at("提示音/提示音02.wav"), chimes({79, 76, 72, 67}, 0.6)) &&
                    audio_writer::wav(at("logo.wav"), chimes({72, 76, 79, 84}, 0.09)) &&
                    ico_writer::write(at("Broadcast.ico"), icon_sizes(3, blue)) &&
                    ico_writer::write(at("1.ico"), icon_sizes(1, orange)) &&
                    ico_writer::write(at("2.ico"), icon_sizes(3, orange)) &&
                    artwork::about(420, 360).save(at("关于我们.jpg"), "JPG", 90) &&
                    artwork::banner(880, 196).save(at("Broadcast_files/banner.png"), "PNG") &&
                    artwork::speaker(128, 3, blue).save(at("Broadcast_files/speaker.png"), "PNG") &&
                    voice_samples(out);
    if (!ok) {
        QTextStream(stderr) << "tolvane-datagen: cannot write the data into " << out.path() << "\n";
        return 1;
    }
    return 0;
}
