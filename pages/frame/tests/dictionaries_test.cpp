/*
 * Checks the buttons that open the user dictionary editors and the one that copies dictionaries
 * between voices. Each case lays out voices.ini and a few files under the data folder, clicks, and
 * compares three things: the message texts in order, the programs started, and the contents of the
 * files afterwards. No real program runs, because a responder records the path and reports
 * success.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/pqx_o_cb.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_sys.h"
#include "pages/frame/bc_n_frame.h"
#include "platform/shell/run_program.h"
#include "windows/frame/tests/frame_fixture.h"

namespace {

// The voices directory on disk is the input of these tests, so the helpers here build it, name
// paths in it and read it back.
class dictionaries_test : public frame_fixture {
  protected:
    dictionaries_test() : pages(std::make_unique<bc_n_frame>(*w)), page(w->tab_b->tabpage_sys) {
        set_run_program_responder([this](const QString& program, const QStringList& arguments) {
            started << program;
            // Editors are started by path alone; an argument would mean that a path with a space
            // in it, such as the one under "VW Hui", had been split.
            EXPECT_TRUE(arguments.isEmpty());
            return true;
        });
    }
    ~dictionaries_test() override {
        // The responder captures this fixture and must not outlive it, and the pages must go
        // before the *w they were built on.
        set_run_program_responder({});
        pages.reset();
    }
    // voices.ini with these tokens, each in voices/<token>/.
    void install_voices(const QStringList& tokens) {
        // For the token "VW Hui" this yields a section [VW Hui] with the line VoiceData=voices/VW
        // Hui/, a path relative to the data folder. A token left out has no section, which is how
        // a case makes a voice missing.
        QString ini;
        for (const QString& t : tokens)
            ini += QStringLiteral("[%1]\nVoiceData=voices/%1/\n").arg(t);
        write(env.data_folder() + QStringLiteral("/voices.ini"), ini.toUtf8());
    }
    static void write(const QString& path, const QByteArray& content) {
        // Opening a file for writing does not create its folders. The open itself empties an
        // existing file, so a repeated write replaces the content.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // The assertion leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString voice(const QString& token, const QString& file) const {
        return env.data_folder() + QStringLiteral("/voices/") + token + QLatin1Char('/') + file;
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one, which would read as an empty
        // array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& c : boxes.calls)
            out << c.text;
        return out;
    }

    std::unique_ptr<bc_n_frame> pages;
    tabpage_sys* page;
    QStringList started;
};

TEST_F(dictionaries_test, EditorButtonsHintFirstThenStartTheVoicesEditorByItsPath) {
    install_voices({"VW Hui", "VW Julie", "VW Misaki"});
    write(voice("VW Hui", "lib/UserDicChi.exe"), "x");
    write(voice("VW Misaki", "lib/UserDicChi.exe"), "x");
    const QString hint = QStringLiteral("用户词典定义保存后，重新启动软件后您定义的新词才生效！");
    // The voices cover three situations. Hui and Misaki have the editor, so the hint is followed
    // by a start. Julie is installed without it, so a second message says the program does not
    // exist. No Korean voice is installed, so cb_3 already fails at finding the location.
    struct {
        pqx_o_cb* button;
        QStringList said;
        QStringList started;
    } const cases[] = {
        {page->cb_dict_cn, {hint}, {voice("VW Hui", "lib/UserDicChi.exe")}},
        {page->cb_dict_eng, {hint, "用户词典定义程序不存在!"}, {}},
        {page->cb_2, {hint}, {voice("VW Misaki", "lib/UserDicChi.exe")}},
        {page->cb_3, {hint, "获取韩文朗读引擎位置失败!"}, {}},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each case, because the comparisons below expect only what
        // this one click caused.
        boxes.calls.clear();
        started.clear();
        c.button->click();
        EXPECT_EQ(texts(), c.said) << c.button->text().toStdString();
        EXPECT_EQ(started, c.started) << c.button->text().toStdString();
        // The hint comes first in every case with the exclamation icon; where a failure follows,
        // it is the last message and carries the stop sign.
        EXPECT_EQ(boxes.calls.front().icon, mb_icon::exclamation);
        if (c.said.size() > 1) {
            EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
        }
    }
}

TEST_F(dictionaries_test, SynchronisingCopiesFemaleToMaleVoicesAndReportsEachStep) {
    const QString chi = QStringLiteral("data-common/userdict/userdict_chi.csv");
    const QString eng = QStringLiteral("data-common/userdict/userdict_eng.csv");
    const QStringList all = {"VW Hui", "VW Liang", "VW Julie", "VW Paul"};
    // The copies go from Hui to Liang and from Julie to Paul, Chinese first. The order shows in
    // the results: a missing Chinese source stops everything and leaves "old" in both targets,
    // while a missing English source is noticed only after the Chinese copy, leaving "chi" and
    // "old".
    struct {
        QStringList voices;
        bool chinese_source, english_source, male_folders;
        QStringList said;
        QByteArray chinese_after, english_after;
    } const cases[] = {
        {all, true, true, true, {"用户词典文件同步完成，重新启动软件后您同步的词典才生效！"}, "chi", "eng"},
        // One English voice missing: nothing at all is copied.
        {{"VW Hui", "VW Liang", "VW Julie"},
         true,
         true,
         true,
         {"获取英文标准男声引擎位置失败!"},
         "old",
         "old"},
        {all, false, true, true, {"中文词典文件不存在!"}, "old", "old"},
        {all, true, false, true, {"英文词典文件不存在!"}, "chi", "old"},
        // Missing target folders: each copy fails, the old files are not there to lose, the end is told.
        {all,
         true,
         true,
         false,
         {"同步中文标准词典失败!", "同步英文标准词典失败!",
          "用户词典文件同步完成，重新启动软件后您同步的词典才生效！"},
         "<none>",
         "<none>"},
    };
    for (const auto& c : cases) {
        // Files of the previous case would otherwise remain and could stand in for a source or
        // target that this case leaves out.
        QDir(env.data_folder() + QStringLiteral("/voices")).removeRecursively();
        install_voices(c.voices);
        if (c.chinese_source)
            write(voice("VW Hui", chi), "chi");
        if (c.english_source)
            write(voice("VW Julie", eng), "eng");
        if (c.male_folders) {
            write(voice("VW Liang", chi), "old");
            write(voice("VW Paul", eng), "old");
        }
        boxes.calls.clear();
        page->cb_syncdict->click();
        EXPECT_EQ(texts(), c.said);
        EXPECT_EQ(read(voice("VW Liang", chi)), c.chinese_after);
        EXPECT_EQ(read(voice("VW Paul", eng)), c.english_after);
    }
}

}  // namespace
