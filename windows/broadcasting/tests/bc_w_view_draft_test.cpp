/*
 * Drives the draft form in its three modes, with the fixture answering nested windows and file
 * dialogs and a recording engine standing where the speech engine would be. Actions run inside the
 * open callback; results are then read from the return value, the recorded boxes and plays, and
 * table bc_t_draft. A save returns "T", while a window that the callback leaves visible returns
 * "(left open)". Tests that audition or edit from the view call make_main first, so that the form
 * has a main window to work with.
 */
#include "windows/broadcasting/bc_w_view_draft.h"

#include <QClipboard>
#include <QMimeData>

#include "broadcasting_fixture.h"
#include "foundation/pqx_o_dw.h"

namespace {

class draft_window_test : public broadcasting_test {};

TEST_F(draft_window_test, ModesGiveTheirTitleFormAndButtons) {
    // New and edit share one set of buttons; the view swaps import and save for audition and the
    // edit button, and makes the form read-only.
    const struct {
        QString parm, title;
        bool readonly, import, audition, save, edit;
    } cases[] = {
        {QStringLiteral("#1N#2"), QStringLiteral("增加播音文稿"), false, true, false, true, false},
        {QStringLiteral("#1E#24#3"), QStringLiteral("编辑播音文稿"), false, true, false, true, false},
        {QStringLiteral("#1V#24#3"), QStringLiteral("查看播音文稿"), true, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parm.toStdString());
        bc_w_view_draft w;
        open<bc_w_view_draft>(w, c.parm, [&](bc_w_view_draft& w) {
            EXPECT_EQ(w.windowTitle(), c.title);
            EXPECT_EQ(w.dw_1->of_getreadonly(), c.readonly);
            EXPECT_EQ(w.cb_loadtxt->isEnabled(), c.import);
            EXPECT_EQ(w.cb_translate->isEnabled(), c.import);
            EXPECT_EQ(w.cb_trybc->isEnabled(), c.audition);
            EXPECT_EQ(w.cb_save->isEnabled(), c.save);
            EXPECT_EQ(w.cb_editdraft->isVisible(), c.edit);
            w.close();
        });
    }
    // Without this right the audition stays disabled even in the view. SetUp turns the right on
    // again for each test, so the change doesn't spread.
    gb_right5 = false;
    bc_w_view_draft w;
    open<bc_w_view_draft>(w, QStringLiteral("#1V#24#3"), [&](bc_w_view_draft& w) {
        EXPECT_FALSE(w.cb_trybc->isEnabled());
        w.close();
    });
}

TEST_F(draft_window_test, ANewDraftTakesTheLargestKeyPlusOneAndNeedsItsName) {
    // The fixture's drafts have keys 4 and 9, so the untouched table gives 10. "select 1" is a
    // script that changes nothing; the delete leaves no largest key, and numbering starts at 1.
    for (const auto& [script, key] : {std::pair{QStringLiteral("select 1"), 10},
                                      std::pair{QStringLiteral("delete from bc_t_draft"), 1}}) {
        sql(script);
        boxes.calls.clear();
        bc_w_view_draft w;
        EXPECT_EQ(open<bc_w_view_draft>(
                      w, QStringLiteral("#1N#2"),
                      [&](bc_w_view_draft& w) {
                          EXPECT_EQ(w.dw_1->getitem(1, QStringLiteral("draftid")).toInt(), key);
                          EXPECT_EQ(w.dw_1->getcolumnname(), "draftname");
                          // With the text filled in, the name is the one thing missing. The
                          // refused save must leave the window usable, since the same window then
                          // saves successfully.
                          w.dw_1->setitem(1, QStringLiteral("draftcontent"), QStringLiteral("内容"));
                          w.cb_save->click();
                          // A failed ASSERT here leaves the callback but not the test; the hook
                          // then closes the window and the comparison with "T" fails too.
                          ASSERT_EQ(boxes.calls.size(), 1u);
                          EXPECT_EQ(boxes.last().text, "字段:文稿主题,没有输入数据,请输入!");
                          w.dw_1->setitem(1, QStringLiteral("draftname"), QStringLiteral("主题"));
                          w.cb_save->click();
                      }),
                  "T");
        EXPECT_EQ(db_value(QStringLiteral("select draftname from bc_t_draft where draftid = %1").arg(key))
                      .toString(),
                  "主题");
    }
}

// A text as long as the column, of characters outside the basic plane, pasted with the keys, is saved
// whole: the field counts characters as the column does.
TEST_F(draft_window_test, APasteAsLongAsTheColumnIsSavedWhole) {
    // Each of these characters takes two UTF-16 units, so 32766 characters have a size() of 65532.
    // A field limit counted in units would cut the paste.
    const QString text = QString::fromUcs4(U"\U0001F600", 1).repeated(32766);
    bc_w_view_draft w;
    EXPECT_EQ(open<bc_w_view_draft>(w, QStringLiteral("#1N#2"),
                                    [&](bc_w_view_draft& w) {
                                        w.dw_1->setitem(1, QStringLiteral("draftname"),
                                                        QStringLiteral("表情"));
                                        w.dw_1->setcolumn(QStringLiteral("draftcontent"));
                                        auto* content = w.dw_1->findChild<QPlainTextEdit*>();
                                        ASSERT_NE(content, nullptr);
                                        // The clipboard takes ownership of this object, so it
                                        // isn't deleted here.
                                        auto* offered = new QMimeData;
                                        offered->setText(text);
                                        QApplication::clipboard()->setMimeData(offered);
                                        // A key press sends the text through the edit's own input
                                        // handling, which setitem on the row would bypass.
                                        QTest::keyClick(content, Qt::Key_V, Qt::ControlModifier);
                                        EXPECT_EQ(content->toPlainText().size(), text.size());
                                        w.cb_save->click();
                                    }),
              "T");
    EXPECT_EQ(
        db_value(QStringLiteral("select draftcontent from bc_t_draft where draftname = '表情'")).toString(),
        text);
    // The clipboard outlives the fixture, so the large text is removed for whatever runs next.
    QApplication::clipboard()->clear();
}

// A spoken draft and one the engine refuses end alike: one recorded play, no box, and the window
// closed. The other two cases must never reach the engine, and they leave the window open behind
// their message.
TEST_F(draft_window_test, TheAuditionSpeaksTheStoredDraftWithItsOwnVoiceAndMusic) {
    const struct {
        const char* name;
        bool busy, speaks, gone;
        QString message;
    } cases[] = {
        {"spoken", false, true, false, {}},
        {"refused by the engine", false, false, false, {}},
        {"already speaking", true, true, false, QStringLiteral("系统正在进行播音，不可操作！")},
        {"draft deleted meanwhile", false, true, true, QStringLiteral("该文稿已被删除，无法播音！")},
    };
    // The blanks around the stored text must be gone from what the engine receives.
    sql(QStringLiteral("update bc_t_draft set draftcontent = '  请同学们到操场集合 ' where draftid = 4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh main window per case drops the speaking mark the engine set in the previous one.
        // The engine object itself is shared, so its plays are cleared by hand.
        bc_w_main& m = make_main();
        m.ib_broadcast = c.busy;
        engine.speaks = c.speaks;
        engine.plays.clear();
        boxes.calls.clear();
        bc_w_view_draft w;
        bool open_after = true;
        const QString answer = open<bc_w_view_draft>(w, QStringLiteral("#1V#24#3"), [&](bc_w_view_draft& w) {
            // The form now differs from the table, so hearing the stored text proves that the row
            // is read at the click.
            w.dw_1->setitem(1, QStringLiteral("draftcontent"), QStringLiteral("表单里的文字"));
            // The row goes after the window has loaded it. This case comes last because the
            // earlier ones need draft 4.
            if (c.gone)
                sql(QStringLiteral("delete from bc_t_draft where draftid = 4"));
            w.cb_trybc->click();
            // Read inside the callback; afterwards the hook has hidden the window whatever the
            // button did.
            open_after = w.isVisible();
        });
        const bool plays = c.message.isEmpty();
        ASSERT_EQ(engine.plays.size(), plays ? 1u : 0u);
        EXPECT_EQ(open_after, !plays);
        if (plays) {
            EXPECT_EQ(answer, "");
            const auto& p = engine.plays.front();
            EXPECT_EQ(p.content, "请同学们到操场集合");
            EXPECT_EQ(p.vsid, 2);
            EXPECT_EQ(p.bmid, 3);
            EXPECT_TRUE(p.ding);
            EXPECT_TRUE(p.msg);
            EXPECT_EQ(m.tab_b->currentIndex(), 0);
            EXPECT_TRUE(boxes.calls.empty());
        } else {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.last().title, "校园广播");
            EXPECT_EQ(boxes.last().text, c.message);
        }
    }
}

TEST_F(draft_window_test, ATextFileBecomesTheDraftTextAndRefusalsComeUnderError) {
    // The bytes are a UTF-8 byte order mark, a space, the text and a line feed. The mark and the
    // space must disappear, while the line feed is stored.
    const QString good = write_file(QStringLiteral("a.txt"), "\xEF\xBB\xBF 春游通知\n");
    // The second answer is a folder, which is refused. The text from the first import has to
    // survive that and be saved.
    answer_dialogs({good, env.root()});
    bc_w_view_draft w;
    EXPECT_EQ(open<bc_w_view_draft>(w, QStringLiteral("#1E#24#3"),
                                    [&](bc_w_view_draft& w) {
                                        w.cb_loadtxt->click();
                                        EXPECT_TRUE(w.ib_edit);
                                        w.cb_loadtxt->click();
                                        w.cb_save->click();
                                    }),
              "T");
    EXPECT_EQ(dialogs.front(), "请选择文件|文本文件(*.txt),*.txt");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.last().title, "错误");
    EXPECT_EQ(boxes.last().text, "文件类型错误！");
    EXPECT_EQ(db_value(QStringLiteral("select draftcontent from bc_t_draft where draftid = 4")).toString(),
              "春游通知\n");
}

TEST_F(draft_window_test, EditOpensTheViewedDraftAndReloadsThePageList) {
    bc_w_main& m = make_main();
    int loads = 0;
    // Replacing the retrieval with a counter lets the test see the reload without giving the list
    // any data.
    m.tab_b->tabpage_draft->dw_draft->retrieve_body = [&] { ++loads; };
    QString title, name;
    // open() puts its own callback at the front of the queue, so this one, although added earlier,
    // answers the second window. Title and name are copied out because the checks run after the
    // editor has closed.
    handlers.push_back([&](QWidget* e) {
        auto* editor = static_cast<bc_w_view_draft*>(e);
        title = editor->windowTitle();
        name = *editor->dw_1->getitemstring(1, QStringLiteral("draftname"));
        editor->cb_save->click();
    });
    bc_w_view_draft w;
    EXPECT_EQ(open<bc_w_view_draft>(w, QStringLiteral("#1V#29#3"),
                                    [&](bc_w_view_draft& w) { w.cb_editdraft->click(); }),
              "");
    EXPECT_EQ(title, "编辑播音文稿");
    EXPECT_EQ(name, "放学");
    EXPECT_EQ(loads, 1);
    // The callback doesn't close the view itself, so an empty list shows that it closed on its own
    // after the edit.
    EXPECT_TRUE(left_open.isEmpty());
}

}  // namespace
