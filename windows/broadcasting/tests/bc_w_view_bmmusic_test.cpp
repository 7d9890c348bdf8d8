/*
 * Drives the background music form through the fixture's modal hook: a test prepares files and
 * dialog answers, opens the window with a parameter string, clicks inside the callback, then
 * checks the Music folder, the recorded boxes and table bc_t_bm. The parameter's first field picks
 * the mode (N new, E edit, V view) and its second the key, so "#1V#23#3" views row 3 with an empty
 * third field. File dialogs answer from a list, so answer_dialogs must run before the click that
 * opens one.
 */
#include <QDir>

#include "broadcasting_fixture.h"
#include "foundation/pqx_o_dw.h"
#include "windows/broadcasting/bc_w_view_bmmusic.h"

namespace {

// The explicit length 5 keeps the zero byte, where a plain C string would end. With the filler
// this makes 25 bytes that begin like an MP3 tag.
const QByteArray id3 = QByteArray("ID3\x03\x00", 5) + QByteArray(20, 'm');

class bmmusic_window_test : public broadcasting_test {
  protected:
    void SetUp() override {
        // The base goes first: it connects the database and points gs_syspath at the data folder
        // that will hold Music.
        broadcasting_test::SetUp();
        music = env.data_folder() + QStringLiteral("/Music");
        ASSERT_TRUE(QDir().mkpath(music));
        QDir().mkpath(env.root() + QStringLiteral("/chosen"));
    }
    // An unreadable or absent file gives "(missing)", so a case can expect absence as a plain
    // value and tell it from an empty file.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QString music;
};

TEST_F(bmmusic_window_test, TheChosenFileIsCopiedIntoMusicButNeverOverAnotherFile) {
    const struct {
        const char* name;
        QString chosen;       // relative to the test root; "" cancels the dialog
        QByteArray in_music;  // a file already in Music under the chosen name
        bool music_missing;
        QString message;        // empty: copied
        QString stored;         // bmpath afterwards
        QByteArray music_file;  // what Music/<name> holds afterwards
    } cases[] = {
        {"cancelled", QString(), {}, false, {}, QStringLiteral("bg.mp3"), "(missing)"},
        {"a new file", QStringLiteral("chosen/晨曲.mp3"), {}, false, {}, QStringLiteral("晨曲.mp3"), id3},
        {"another file of that name", QStringLiteral("chosen/晨曲.mp3"), "the bell", false,
         QStringLiteral("音乐文件夹中已有同名的其他文件，文件拷贝失败！"), QStringLiteral("bg.mp3"),
         "the bell"},
        {"the file already in Music",
         QStringLiteral("data/Music/晨曲.mp3"),
         id3,
         false,
         {},
         QStringLiteral("晨曲.mp3"),
         id3},
        {"no Music folder",
         QStringLiteral("chosen/晨曲.mp3"),
         {},
         true,
         QStringLiteral("文件拷贝失败！"),
         QStringLiteral("bg.mp3"),
         "(missing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder keeps a copy made by one case from counting as an existing
        // file in the next. With music_missing the folder stays away, which is what makes the copy
        // fail.
        QDir(music).removeRecursively();
        if (!c.music_missing)
            QDir().mkpath(music);
        const QString target = music + QStringLiteral("/晨曲.mp3");
        // The inner scope matters: f is closed, and its bytes written out, before the window looks
        // at the file.
        if (!c.in_music.isEmpty()) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.in_music);
        }
        QString chosen;
        if (!c.chosen.isEmpty()) {
            // mid(4) cuts the word "data" and keeps the slash, so "data/Music/晨曲.mp3" becomes the
            // data folder plus "/Music/晨曲.mp3", the same path as target.
            chosen = (c.chosen.startsWith("data/") ? env.data_folder() + c.chosen.mid(4)
                                                   : env.root() + "/" + c.chosen);
            // A file placed in Music above must keep its bytes, so the chosen file is written only
            // when it isn't there yet.
            if (!QFile::exists(chosen))
                write_file(c.chosen, id3);
        }
        answer_dialogs({chosen});
        dialogs.clear();
        boxes.calls.clear();
        bc_w_view_bmmusic w;
        QString stored;
        bool edited = false;
        open<bc_w_view_bmmusic>(w, QStringLiteral("#1E#23#3"), [&](bc_w_view_bmmusic& w) {
            // A known starting path lets the cancelled and refused cases show that the field was
            // left alone.
            w.dw_1->setitem(1, QStringLiteral("bmpath"), QStringLiteral("bg.mp3"));
            w.cb_select->click();
            stored = *w.dw_1->getitemstring(1, QStringLiteral("bmpath"));
            edited = w.ib_edit;
            // With the edit mark cleared, the close has nothing unsaved to ask about and adds no
            // box to the counts below. The mark was read first for the same reason.
            w.ib_edit = false;
            w.close();
        });
        // Comparing the whole list also proves that exactly one dialog opened.
        EXPECT_EQ(dialogs,
                  QStringList({QStringLiteral(
                      "选择歌曲|MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma,WAV Files (*.wav),*.wav")}));
        EXPECT_EQ(stored, c.stored);
        // The setitem call above must not count as an edit; a accepted choice does, even when the
        // file was already in Music and nothing had to be copied.
        EXPECT_EQ(edited, c.stored != "bg.mp3");
        EXPECT_EQ(contents(target), c.music_file);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.calls.empty());
        } else {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().title, "校园广播");
            EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
        }
        EXPECT_TRUE(left_open.isEmpty());
    }
}

// The bytes are MP3 but the name says .wma. The source is renamed to .mp3 in its own folder, while
// the copy in Music and bmpath keep the .wma name the user chose.
TEST_F(bmmusic_window_test, AFileWhoseContentDisagreesIsRenamedWhereItIsAndCopiedUnderTheChosenName) {
    const QString chosen = write_file(QStringLiteral("chosen/进行曲.wma"), id3);
    answer_dialogs({chosen});
    bc_w_view_bmmusic w;
    open<bc_w_view_bmmusic>(w, QStringLiteral("#1N#2"), [&](bc_w_view_bmmusic& w) {
        w.cb_select->click();
        EXPECT_EQ(*w.dw_1->getitemstring(1, QStringLiteral("bmpath")), "进行曲.wma");
        w.dw_1->setitem(1, QStringLiteral("bmname"), QStringLiteral("进行曲"));
        w.cb_save->click();
    });
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(contents(env.root() + QStringLiteral("/chosen/进行曲.mp3")), id3);
    EXPECT_EQ(contents(music + QStringLiteral("/进行曲.wma")), id3);
    // The seed rows end at 3, so the new row is 4. The expected text joins the path, volume 30 and
    // sysflag 0; a null in one of them would make the whole result null.
    EXPECT_EQ(db_value(QStringLiteral("select bmpath || bmvolume || sysflag from bc_t_bm where bmid = 4"))
                  .toString(),
              "进行曲.wma300");
}

// The first case breaks two rules at once, volume 101 and no path, and must report the volume.
// Both ends of the range, 0 and 100, are accepted, and a path of blanks counts as empty.
TEST_F(bmmusic_window_test, SaveChecksTheVolumeThenTheFileThenTheName) {
    const struct {
        QVariant volume;
        QString path, name, message;
    } cases[] = {
        {101, QString(), QStringLiteral("a"), QStringLiteral("歌曲音量必须在0-100之间！")},
        {-1, QStringLiteral("a.mp3"), QStringLiteral("a"), QStringLiteral("歌曲音量必须在0-100之间！")},
        {50, QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("歌曲路径为空，请您选择！")},
        {50, QStringLiteral("a.mp3"), QString(), QStringLiteral("字段:音乐名称,没有输入数据,请输入!")},
        {0, QStringLiteral("a.mp3"), QStringLiteral("a"), QString()},
        {100, QStringLiteral("a.mp3"), QStringLiteral("a"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + c.volume.toString().toStdString());
        // Two cases save successfully, so the row is removed each time to let the next save land
        // on key 4 again.
        sql(QStringLiteral("delete from bc_t_bm where bmid = 4"));
        boxes.calls.clear();
        bc_w_view_bmmusic w;
        bool select_focused = false;
        const QString answer = open<bc_w_view_bmmusic>(w, QStringLiteral("#1N#2"), [&](bc_w_view_bmmusic& w) {
            w.dw_1->setitem(1, QStringLiteral("bmvolume"), c.volume);
            w.dw_1->setitem(1, QStringLiteral("bmpath"), c.path);
            w.dw_1->setitem(1, QStringLiteral("bmname"), c.name);
            w.cb_save->click();
            // Focus has to be read while the window is still open, because the hook hides a window
            // left visible after the callback.
            select_focused = w.cb_select->hasFocus();
        });
        if (c.message.isEmpty()) {
            EXPECT_EQ(answer, "T");
            EXPECT_EQ(db_value(QStringLiteral("select bmvolume from bc_t_bm where bmid = 4")), c.volume);
        } else {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, "提示");
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(select_focused, c.message == "歌曲路径为空，请您选择！");
        }
    }
}

TEST_F(bmmusic_window_test, ViewModeChangesNothing) {
    bc_w_view_bmmusic w;
    EXPECT_EQ(open<bc_w_view_bmmusic>(w, QStringLiteral("#1V#23#3"),
                                      [&](bc_w_view_bmmusic& w) {
                                          EXPECT_EQ(w.windowTitle(), "查看背景音乐");
                                          EXPECT_EQ(*w.dw_1->getitemstring(1, QStringLiteral("bmname")),
                                                    "轻快背景音乐");
                                          EXPECT_FALSE(w.cb_select->isEnabled());
                                          EXPECT_FALSE(w.cb_save->isEnabled());
                                          w.cb_cancel->click();
                                      }),
              "");
}

}  // namespace
