/*
 * Drives the immediate-broadcast page the way an operator does: a test fills the page's widgets,
 * calls the page script's handler or clicks a widget, and then checks what was recorded for the
 * message boxes, the speech engine, the player and the file dialogs, along with the window's state
 * flags and the ini file. The recordings pile up over a test, so they are cleared wherever one
 * step must be counted apart from the last. A file dialog answers with next_file, and an empty
 * next_file means it was cancelled.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "mainwindow/shell/tabpage_bc.h"
#include "pages/broadcastpages/bc_page_bc.h"
#include "pages_fixture.h"
#include "platform/runtime/ini_file.h"

namespace {

class bc_page_test : public pages_test {
  protected:
    tabpage_bc& page() { return *w->tab_b->tabpage_bc; }
    bc_page_bc& script() { return *pages->bc; }
    QString ini() { return runtime_paths::bare_name(QStringLiteral("qelsys.ini")); }
    // A key that was never written reads as "(none)", which keeps it apart from a stored "0".
    QString prelude(const char* key) {
        return profilestring(ini(), QStringLiteral("App"), QString::fromLatin1(key), QStringLiteral("(none)"));
    }
};

TEST_F(bc_page_test, BlankTextsAreRefusedWithEachButtonsOwnMessage) {
    struct row {
        const char* text;
        bool export_;
        const char* message;
    };
    // The two buttons' messages differ only in their last mark: speaking ends in the ASCII one and
    // exporting in the full-width one, so the expected texts cannot be merged into a single
    // constant.
    for (const row& r : {row{"", false, "请您输入播音内容!"}, row{"    ", false, "请您输入播音内容!"},
                         row{"", true, "请您输入播音内容！"}, row{"   ", true, "请您输入播音内容！"}}) {
        boxes.calls.clear();
        page().mle_content->setPlainText(QString::fromUtf8(r.text));
        r.export_ ? script().cb_bc_outwav_clicked() : script().cb_bc_play_clicked();
        ASSERT_EQ(boxes.calls.size(), 1u) << r.text;
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(r.message));
        EXPECT_EQ(boxes.last().title, gs_sysname);
        EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        EXPECT_TRUE(spoken().isEmpty());
        EXPECT_TRUE(dialogs.isEmpty()) << "no save dialog for a blank text";
    }
}

TEST_F(bc_page_test, TextsLongerThanTheColumnsHoldAreRefusedWithAMessage) {
    for (const bool export_ : {false, true}) {
        boxes.calls.clear();
        page().mle_content->setPlainText(QString(100000, QChar(u'播')));
        export_ ? script().cb_bc_outwav_clicked() : script().cb_bc_play_clicked();
        ASSERT_EQ(boxes.calls.size(), 1u) << export_;
        EXPECT_EQ(boxes.last().text, QStringLiteral("播音内容有100000个字符，超过32766个字符，请删减后再试！"));
        EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
        EXPECT_TRUE(spoken().isEmpty());
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_FALSE(w->ib_broadcast);
        EXPECT_EQ(page().mle_content->toPlainText().size(), 100000) << "the text stays for the operator to cut";
    }
    // Characters are counted as the database counts them: one outside the basic plane counts once.
    boxes.calls.clear();
    // This character takes two UTF-16 units, so the text holds 65532 QChars yet counts as 32766
    // characters, exactly the limit. A check on QString::size() would refuse it.
    page().mle_content->setPlainText(QStringLiteral("𠀀").repeated(32766));
    script().cb_bc_play_clicked();
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(spoken().size(), 1);
}

TEST_F(bc_page_test, SpeakHandsOverTheUntrimmedTextWithThePickersAndThePreludeTick) {
    page().mle_content->setPlainText(QStringLiteral("  上课了  "));
    page().cbx_ding->setChecked(false);
    script().cb_bc_play_clicked();
    ASSERT_EQ(spoken().size(), 1);
    EXPECT_TRUE(spoken().first().contains(QStringLiteral("  上课了  ")));
    EXPECT_TRUE(w->ib_broadcast);
    EXPECT_FALSE(w->ib_ding) << "the box was unticked: no prelude";
    EXPECT_FALSE(speech.calls.join(QLatin1Char('\n')).contains(QStringLiteral("wav ")));
}

TEST_F(bc_page_test, SpeakAndExportAreRefusedDuringABellOrABroadcast) {
    page().mle_content->setPlainText(QStringLiteral("通知"));
    w->ib_ling = true;
    script().cb_bc_play_clicked();
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统处于打铃状态，不可播音！"));
    EXPECT_TRUE(spoken().isEmpty());
    w->ib_ling = false;

    w->ib_broadcast = true;
    boxes.calls.clear();
    // With a path ready for the save dialog, an export that slipped past the check would go on to
    // write instead of ending as a cancelled one.
    next_file = env.data_folder() + QStringLiteral("/out.wav");
    script().cb_bc_outwav_clicked();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("系统正在进行播音，不可操作！"));
    EXPECT_FALSE(speech.calls.contains(QStringLiteral("stop"))) << "the running broadcast goes on";
    script().cb_bc_play_clicked();
    EXPECT_TRUE(spoken().isEmpty());
}

TEST_F(bc_page_test, PreludeClicksWriteTheirKeysAndTheEnginesTickWritesNothing) {
    page().cbx_ding->click();  // ticked at start: now off
    EXPECT_EQ(prelude("Playding"), QStringLiteral("0"));
    EXPECT_FALSE(page().rb_qz1->isEnabled());
    page().cbx_ding->click();
    EXPECT_EQ(prelude("Playding"), QStringLiteral("1"));
    EXPECT_TRUE(page().rb_qz2->isEnabled());

    // The choice is stored at once as a number. With rb_qz2 the button p_2 stays disabled, while
    // rb_qzzdy enables the path field sle_zdy.
    page().rb_qz2->click();
    EXPECT_EQ(prelude("qzxx"), QStringLiteral("2"));
    EXPECT_FALSE(page().p_2->isEnabled());
    page().rb_qzzdy->click();
    EXPECT_EQ(prelude("qzxx"), QStringLiteral("3"));
    EXPECT_TRUE(page().sle_zdy->isEnabled());
    EXPECT_TRUE(dialogs.isEmpty()) << "the choice alone opens no dialog";

    next_file = env.data_folder() + QStringLiteral("/提示音/我的前奏.wav");
    script().p_2_clicked();
    EXPECT_EQ(page().sle_zdy->text(), next_file);
    EXPECT_EQ(prelude("Playdingzdylj"), next_file);
    next_file.clear();
    script().p_2_clicked();  // cancelled
    EXPECT_EQ(prelude("Playdingzdylj"), env.data_folder() + QStringLiteral("/提示音/我的前奏.wav"));

    // setChecked() emits toggled but not clicked, so a handler that saved on toggled would write
    // here. With the file removed first, such a write would bring it back and be seen.
    QFile::remove(ini());
    page().cbx_ding->setChecked(false);  // as the engine does when a broadcast starts
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(bc_page_test, TextImportReplacesTheTextOnlyWhenTheFileWasRead) {
    // The bytes FF FE mark UTF-16 little-endian. size() counts 16-bit units, so the byte length
    // appended is twice that.
    QByteArray utf16("\xFF\xFE", 2);
    const QString content = QStringLiteral("  早操通知\n请到操场  ");
    utf16.append(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    write_file(QStringLiteral("n.txt"), utf16);
    page().mle_content->setPlainText(QStringLiteral("正在写的稿子"));

    next_file = env.data_folder() + QStringLiteral("/missing.txt");
    script().cb_bc_loadtxt_clicked();
    EXPECT_EQ(page().mle_content->toPlainText(), QStringLiteral("正在写的稿子"));
    EXPECT_FALSE(boxes.calls.empty()) << "a failed read says so";

    next_file.clear();
    script().cb_bc_loadtxt_clicked();  // cancelled
    EXPECT_EQ(page().mle_content->toPlainText(), QStringLiteral("正在写的稿子"));

    next_file = env.data_folder() + QStringLiteral("/n.txt");
    script().cb_bc_loadtxt_clicked();
    EXPECT_EQ(page().mle_content->toPlainText(), QStringLiteral("早操通知\n请到操场"));
    EXPECT_EQ(dialogs.first(), QStringLiteral("请选择文件"));
}

TEST_F(bc_page_test, StopEndsTheBroadcastAndItsLateEndReportChangesNothing) {
    page().mle_content->setPlainText(QStringLiteral("通知"));
    page().cbx_ding->setChecked(false);
    script().cb_bc_play_clicked();
    ASSERT_TRUE(w->ib_broadcast);
    script().cb_bc_stop_clicked();
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_TRUE(page().cb_bc_play->isEnabled());
    EXPECT_FALSE(page().cb_bc_stop->isEnabled());
    // Taken after the stop, so that a late end report that stopped the speech again or called the
    // player would show as a difference.
    const QStringList after_stop = player.calls;
    const int stops = int(speech.calls.count(QStringLiteral("stop")));

    w->ue_tts_event_streamend(1, 0);  // the stopped stream's end arrives late
    EXPECT_FALSE(w->ib_broadcast);
    EXPECT_TRUE(page().cb_bc_play->isEnabled());
    EXPECT_FALSE(page().mle_content->isReadOnly());
    EXPECT_EQ(player.calls, after_stop);
    EXPECT_EQ(speech.calls.count(QStringLiteral("stop")), stops);
}

TEST_F(bc_page_test, DoubleClickOnALineOpensItsTaskReadOnly) {
    sql(QStringLiteral("insert into bc_t_bctask (taskid, tasktopic, taskcontent, stopflag) values (12, '午休', '安静', 0)"));
    bc_o_dw& list = *page().dw_bclist;
    // insertrow(0) appends a row and returns its number. Rows count from 1, so the double click on
    // 0 below means no row was hit and opens nothing.
    const long row = list.insertrow(0);
    list.setitem(row, QStringLiteral("taskid"), 12);
    script().dw_bclist_doubleclicked(0);
    EXPECT_TRUE(opened.isEmpty());
    script().dw_bclist_doubleclicked(row);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("查看"))) << opened.first().toStdString();
}

}  // namespace

namespace {

TEST_F(bc_page_test, TheNextImmediateBroadcastUsesWhatAScheduledOneLeftInThePickers) {
    // The scheduled broadcast sets scheme 11 and no prelude, and its stream end lets the page play
    // again. The pickers are not put back afterwards, so the immediate broadcast below inherits
    // both.
    engine->wf_broadcast_play(QStringLiteral("定时播音"), 11, 0, false, false);
    w->ue_tts_event_streamend(1, 0);
    EXPECT_EQ(page().dw_ddlb_vs->of_getvsid().value_or(0), 11);
    EXPECT_FALSE(page().cbx_ding->isChecked());
    // Without this the language call of the scheduled broadcast could satisfy the check below by
    // itself.
    speech.calls.clear();
    page().mle_content->setPlainText(QStringLiteral("立即播音"));
    script().cb_bc_play_clicked();
    EXPECT_TRUE(speech.calls.contains(QStringLiteral("language 3"))) << speech.calls.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(w->ib_ding);
}

}  // namespace
