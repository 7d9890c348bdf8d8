/*
 * Drives the song and class record windows through their modal loop and checks what they store,
 * answer and say. Each test queues a handler in modal_handlers before it calls open_with_parm,
 * because the handler has to play the user while that call is still running. Afterwards the test
 * compares the returned answer, the boxes recorded in boxes.calls, or the rows read back through
 * value().
 */
#include <QFileInfo>
#include <QPushButton>

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/window_parm.h"
#include "platform/runtime/modal.h"
#include "windows/library/bc_w_view_music.h"
#include "windows/library/bc_w_view_musicclass.h"
#include "windows/library/tests/library_fixture.h"

namespace {

// Content that disagrees with an .mp3 suffix: the last test writes it to new.mp3 and expects the
// save to turn the file into new.wma.
const QByteArray asf = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + "header";

class record_windows : public library_fixture {};

// The next key is one above the highest key, whatever the orders are: keys 1, 2 and 5 with orders
// up to 30 give 6 for both columns, and an empty table gives 1.
TEST_F(record_windows, a_new_class_takes_the_next_key_as_its_key_and_order) {
    struct {
        QList<std::pair<int, int>> classes;  // key, order
        int key;
    } const cases[] = {{{}, 1}, {{{1, 10}, {2, 20}, {5, 30}}, 6}};
    for (const auto& c : cases) {
        // The first case leaves a class with key 1 behind, which would collide with the key 1 that
        // the second case adds.
        sql(QStringLiteral("delete from bc_t_musicclass"));
        for (const auto& [key, order] : c.classes)
            add_class(key, QStringLiteral("c%1").arg(key), order);
        bc_w_view_musicclass w;
        modal_handlers.push_back([&](QWidget*) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("增加歌曲分类"));
            EXPECT_EQ(w.dw_1->getitemnumber(1, QStringLiteral("classid")).value_or(0), c.key);
            EXPECT_EQ(w.dw_1->getitemnumber(1, QStringLiteral("classorder")).value_or(0), c.key);
            EXPECT_EQ(w.dw_1->getcolumnname(), QStringLiteral("classname"));
            w.dw_1->setitem(1, QStringLiteral("classname"), QStringLiteral("新分类"));
            w.cb_save->click();
        });
        EXPECT_EQ(open_with_parm(&w, make_parm({QStringLiteral("N")})), QStringLiteral("T"));
        EXPECT_EQ(value(QStringLiteral(
                            "select classname from bc_t_musicclass where classid = %1 and classorder = %1")
                            .arg(c.key))
                      .toString(),
                  QStringLiteral("新分类"));
    }
}

// Three blanks count as no name, so the save is refused, the window stays open and no row is
// written.
TEST_F(record_windows, a_class_needs_a_name_that_is_not_blank) {
    bc_w_view_musicclass w;
    modal_handlers.push_back([&](QWidget*) {
        w.dw_1->setitem(1, QStringLiteral("classname"), QStringLiteral("   "));
        w.cb_save->click();
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(open_with_parm(&w, make_parm({QStringLiteral("N")})), QString());
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.calls[0].text, QStringLiteral("字段:分类名称,没有输入数据,请输入!"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_musicclass")).toInt(), 0);
}

// Both tables lack key 42. ue_save is called directly because the button is disabled: the save has
// to refuse by itself, not rely on the button.
TEST_F(record_windows, a_record_that_is_gone_cannot_be_saved) {
    bc_w_view_musicclass c;
    modal_handlers.push_back([&](QWidget*) {
        EXPECT_FALSE(c.cb_save->isEnabled());
        c.ue_save();
    });
    EXPECT_EQ(open_with_parm(&c, make_parm({QStringLiteral("E"), QStringLiteral("42")})), QString());
    bc_w_view_music m;
    modal_handlers.push_back([&](QWidget*) {
        EXPECT_FALSE(m.cb_save->isEnabled());
        EXPECT_FALSE(m.cb_select->isEnabled());
        m.ue_save();
    });
    EXPECT_EQ(open_with_parm(&m, make_parm({QStringLiteral("E"), QStringLiteral("42")})), QString());
    // One box for each of the two windows.
    EXPECT_EQ(boxes.calls.size(), 2u);
}

// The first case has two errors, volume 150 and an empty name, and expects the volume message, so
// the range check must come before the check for missing entries. The limits 0 and 100 themselves
// are accepted.
TEST_F(record_windows, a_song_volume_outside_0_to_100_is_refused_first) {
    add_class(1, QStringLiteral("流行"), 1);
    const qint32 id = add_song(QStringLiteral("A"), 1, 1, QString(), 50);
    const struct {
        QVariant volume;
        QString name;
        const char* message;  // none: saved
    } cases[] = {
        {150, QString(), "歌曲音量必须在0-100之间!"},
        {101, QStringLiteral("A"), "歌曲音量必须在0-100之间!"},
        {-1, QStringLiteral("A"), "歌曲音量必须在0-100之间!"},
        {QVariant(), QStringLiteral("A"), "字段:歌曲音量,没有输入数据,请输入!"},
        {0, QStringLiteral("A"), nullptr},
        {100, QStringLiteral("B"), nullptr},
    };
    for (const auto& c : cases) {
        // boxes.calls[0] below must belong to this case and not to an earlier one.
        boxes.calls.clear();
        bc_w_view_music w;
        QString answer;
        modal_handlers.push_back([&](QWidget*) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("歌曲设置"));
            w.dw_1->setitem(1, QStringLiteral("playvolume"), c.volume);
            w.dw_1->setitem(1, QStringLiteral("musicname"), c.name);
            w.cb_save->click();
        });
        answer = open_with_parm(&w, make_parm({QStringLiteral("E"), QString::number(id)}));
        if (c.message) {
            EXPECT_EQ(answer, QString()) << c.volume.toString().toStdString();
            ASSERT_FALSE(boxes.calls.empty());
            EXPECT_EQ(boxes.calls[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(answer, QStringLiteral("T"));
            EXPECT_EQ(value(QStringLiteral("select playvolume from bc_t_music")).toInt(), c.volume.toInt());
        }
    }
    // The cases share one song row, so the name of the last saved case remains.
    EXPECT_EQ(value(QStringLiteral("select musicname from bc_t_music")).toString(), QStringLiteral("B"));
}

// Choosing a file changes only the form. The pass without saving must run first, since the saving
// pass replaces new.mp3 and the other one needs it untouched.
TEST_F(record_windows, a_chosen_file_is_checked_only_when_the_song_is_saved) {
    add_class(1, QStringLiteral("流行"), 1);
    const QString old_path = file(QStringLiteral("Song/old.mp3"), "ID3\x03\x00 data");
    const qint32 id = add_song(QStringLiteral("A"), 1, 1, old_path);
    const QString chosen = file(QStringLiteral("Song/new.mp3"), asf);
    const QString mended = env.data_folder() + QStringLiteral("/Song/new.wma");
    for (bool save : {false, true}) {
        bc_w_view_music w;
        // Answers the file dialog in advance; cb_select->click() in the handler uses it up.
        dialog_answers.push_back({1, {chosen}});
        modal_handlers.push_back([&](QWidget*) {
            w.cb_select->click();
            EXPECT_EQ(w.dw_1->getitemstring(1, QStringLiteral("musicpath")).value_or(QString()), chosen);
            // The new path does not pull the name along: the song keeps its "A".
            EXPECT_EQ(w.dw_1->getitemstring(1, QStringLiteral("musicname")).value_or(QString()),
                      QStringLiteral("A"));
            EXPECT_TRUE(w.ib_edit);
            if (save)
                w.cb_save->click();
            else
                boxes.answers = {2};  // No to saving on the way out
        });
        open_with_parm(&w, make_parm({QStringLiteral("E"), QString::number(id)}));
        EXPECT_EQ(dialogs.back().title, QStringLiteral("选择歌曲"));
        // Left without saving, the chosen file stays as it was and the row keeps old_path; after
        // saving, the .mp3 is gone and the row holds the .wma path.
        EXPECT_EQ(QFileInfo(chosen).isFile(), !save);
        EXPECT_EQ(value(QStringLiteral("select musicpath from bc_t_music")).toString(),
                  save ? mended : old_path);
    }
}

}  // namespace
