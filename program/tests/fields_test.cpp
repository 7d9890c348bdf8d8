// Typing into the fields of the real windows, as a person does: a time that one stray key emptied is
// never stored as "no time" where its column must hold one, a key the time can't take changes nothing,
// a number typed after any click is the number taken, and a paste is cut by characters, not halves.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

#include "app/bc_w_companyname.h"
#include "app/globals.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "foundation/pqx_o_sle.h"
#include "foundation/window_parm.h"
#include "platform/runtime/layout_units.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/nullable.h"
#include "program/tests/every_window_fixture.h"
#include "windows/broadcasting/bc_w_input_bmvolume.h"
#include "windows/broadcasting/bc_w_view_bctask.h"
#include "windows/broadcasting/bc_w_view_bmmusic.h"
#include "windows/broadcasting/bc_w_view_draft.h"
#include "windows/broadcasting/bc_w_view_vs.h"
#include "windows/frame/bc_w_view_lingtask.h"
#include "windows/frame/bc_w_view_user.h"
#include "windows/frame/bc_w_view_worktime.h"
#include "windows/library/bc_d_library.h"
#include "windows/library/bc_w_view_music.h"
#include "windows/library/bc_w_view_musicclass.h"
#include "windows/library/bc_w_volume.h"
#include "windows/musictasks/bc_w_input_relativevolume.h"
#include "windows/musictasks/bc_w_player_editmusic.h"
#include "windows/musictasks/bc_w_view_hotmusic.h"
#include "windows/musictasks/bc_w_view_playlist.h"
#include "windows/musictasks/bc_w_view_playtask.h"

namespace {

class field_test : public every_window_test {
  protected:
    field_test() {
        gs_sysname = QStringLiteral("校园广播");
        gs_userid = QStringLiteral("Admin");
        gb_login = gb_right9 = true;
        song = env.data_folder() + QStringLiteral("/早操.mp3");
        QFile f(song);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("ID3") == 3);
        sql(
            QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(1, '中文女声', 1, "
                           "0, 100, 1)"));
        sql(QStringLiteral(
            "insert into bc_t_lingtask values (1, '上课', 0, '1900-01-01 08:00:00', 1, 1, 1, 1, 1, "
            "1, 1)"));
        sql(QStringLiteral(
            "insert into bc_t_bctask values (3, '课间操', '请做操', '2024-03-01 00:00:00', '2024-03-09 "
            "00:00:00', "
            "'1900-01-01 08:00:00', '1900-01-01 09:00:00', 10, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 5, 0)"));
        sql(QStringLiteral(
            "insert into bc_t_playtask values (1, '早间音乐', '2024-03-01 00:00:00', '2024-03-09 00:00:00', "
            "'1900-01-01 08:00:00', '1900-01-01 09:00:00', 60, 1, 0, 1, 1, 1, 1, 1, 1, 1)"));
        sql(QStringLiteral(
                "insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtime, "
                "playtimes, playvolume, hotflag) values (0, '早操', 1, '%1', '1900-01-01 08:00:00', "
                "1, 100, 0)")
                .arg(song));
        sql(QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, playvolume, classid) "
                           "values ('早操', 1, '%1', 100, 0)")
                .arg(song));
        line = value(QStringLiteral("select musicid from bc_t_playlist")).toInt();
    }
    ~field_test() override {
        gs_userid.clear();
        gb_login = gb_right9 = false;
    }

    void sql(const QString& statement) {
        QSqlQuery q(sqlca().database());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        sqlca().commit();
    }
    QVariant value(const QString& select) {
        QSqlQuery q(sqlca().database());
        return q.exec(select) && q.next() ? q.value(0) : QVariant();
    }
    QString stored_time(const QString& select) {
        const QVariant v = value(select);
        return v.isNull() ? QStringLiteral("(none)") : sql_datetime(v).toString(QStringLiteral("hh:mm"));
    }

    // Opens `w` modally with `parm`, shown and active; `inside` acts in it as a person does. A window
    // left open answers "(left open)"; a window it opens in turn is closed at once.
    QString open(QWidget& w, const QString& parm, const std::function<void()>& inside,
                 QObject* object = nullptr) {
        set_modal_hook([&](QWidget* shown) {
            if (shown != &w) {
                close_with_return(shown, QString());
                return;
            }
            QApplication::setActiveWindow(&w);
            (void)QTest::qWaitForWindowActive(&w);
            inside();
            if (w.isVisible()) {
                set_return(&w, QStringLiteral("(left open)"));
                w.hide();
            }
        });
        return open_with_parm(&w, parm, object);
    }

    QString song;
    qint32 line = 0;
};

// A left-button click at a point of `area`, received by the control there as a person's click is.
void click_in(QWidget* area, const QPoint& p) {
    QWidget* target = area;
    QPoint local = p;
    while (QWidget* inner = target->childAt(local)) {
        local = inner->mapFrom(target, local);
        target = inner;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
}

// A click on a DataWindow field of row `row`, `across` of the way from its left edge.
void click_field(pqx_o_dw* dw, const QString& column, long row, double across) {
    const dw_object& o = dw->dataobject();
    const dw_object::item& it = o.items[o.find_item(column)];
    const int header = pby(o.attr(QStringLiteral("header.height")).toInt());
    const int detail = pby(o.attr(QStringLiteral("detail.height")).toInt());
    const QRect r(pbx(it.attr(QStringLiteral("x")).toInt()), pby(it.attr(QStringLiteral("y")).toInt()),
                  pbx(it.attr(QStringLiteral("width")).toInt()),
                  pby(it.attr(QStringLiteral("height")).toInt()));
    const int y =
        r.center().y() + (o.presentation == dw_presentation::grid ? header + int(row - 1) * detail : 0);
    click_in(dw->viewport(), QPoint(r.left() + int(r.width() * across), y));
}

// A click on the text of an edit mask, `across` of the way from its left edge.
void click_edit(pqx_o_em* em, double across) {
    QWidget* text = em->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(int(text->width() * across), text->height() / 2));
}

// How a table of fields makes the window of a field: the window, the click into the field and the
// button that saves or answers.
struct made {
    std::unique_ptr<QWidget> window;
    std::function<void(double across)> reach;
    QAbstractButton* save = nullptr;
    // The value the field holds, as the window takes it.
    std::function<QString()> value;
};
using maker = std::function<made()>;

// A DataWindow field of a record window or of the working-period grid.
template <class W>
maker dw_field(const char* column, long row = 1) {
    return [=] {
        auto* w = new W;
        const QString name = QString::fromLatin1(column);
        return made{std::unique_ptr<QWidget>(w),
                    [=](double across) { click_field(w->dw_1, name, row, across); }, w->cb_save,
                    [=] {
                        w->dw_1->accepttext();
                        return QString::number(w->dw_1->getitemnumber(row, name).value_or(-1));
                    }};
    };
}

// An edit mask of a dialog, with its OK when it has one.
template <class W>
maker em_field(pqx_o_em* W::*edit) {
    return [=] {
        auto* w = new W;
        QAbstractButton* ok = nullptr;
        if constexpr (requires { w->cb_ok; })
            ok = w->cb_ok;
        return made{std::unique_ptr<QWidget>(w), [=](double across) { click_edit(w->*edit, across); }, ok,
                    [=] { return (w->*edit)->text(); }};
    };
}

// Every hh:mm field of the program, reached by a click that selects its time. One Backspace or Delete
// empties it: where its column must hold a time the save is refused with a message naming the field,
// and nothing is stored; a song's fixed time, which may be none, is refused as no valid time. A key the
// time can't take changes nothing, and the time saved is the one that was there.
TEST_F(field_test, a_stray_key_never_stores_a_time_as_none) {
    const auto db = [this](const char* select) {
        return [this, select](const QString&) { return stored_time(QString::fromLatin1(select)); };
    };
    const struct {
        const char* name;
        maker make;
        QString parm;
        QString refusal;
        std::function<QString(const QString& answer)> stored;
    } places[] = {
        {"bell time", dw_field<bc_w_view_lingtask>("tasktime"), QStringLiteral("#1E#21#3"),
         QStringLiteral("字段:打铃时间,没有输入数据,请输入!"),
         db("select tasktime from bc_t_lingtask where taskid = 1")},
        {"working period begin", dw_field<bc_w_view_worktime>("begtime", 3), QString(),
         QStringLiteral("第3行,字段:开始时间,没有输入数据,请输入!"),
         db("select begtime from bc_t_work where workid = 3")},
        {"working period end", dw_field<bc_w_view_worktime>("endtime", 3), QString(),
         QStringLiteral("第3行,字段:结束时间,没有输入数据,请输入!"),
         db("select endtime from bc_t_work where workid = 3")},
        {"broadcast task begin", dw_field<bc_w_view_bctask>("begtime"), QStringLiteral("#1E#23#3"),
         QStringLiteral("字段:开始时间,没有输入数据,请输入!"),
         db("select begtime from bc_t_bctask where taskid = 3")},
        {"broadcast task end", dw_field<bc_w_view_bctask>("endtime"), QStringLiteral("#1E#23#3"),
         QStringLiteral("字段:结束时间,没有输入数据,请输入!"),
         db("select endtime from bc_t_bctask where taskid = 3")},
        {"music task begin", dw_field<bc_w_view_playtask>("taskbegtime"), QStringLiteral("#1E#21#3"),
         QStringLiteral("字段:开始时间：,没有输入数据,请输入!"),
         db("select taskbegtime from bc_t_playtask where taskid = 1")},
        {"music task end", dw_field<bc_w_view_playtask>("taskendtime"), QStringLiteral("#1E#21#3"),
         QStringLiteral("字段:结束时间：,没有输入数据,请输入!"),
         db("select taskendtime from bc_t_playtask where taskid = 1")},
        {"a task song's fixed time", em_field<bc_w_view_playlist>(&bc_w_view_playlist::em_time),
         make_parm({QStringLiteral("早操"), QStringLiteral("08:00:00"), QStringLiteral("1"),
                    QStringLiteral("100"), song}),
         QStringLiteral("定时播放时间无效,请按HH:MM格式输入!"),
         [](const QString& answer) {
             return answer.contains(QLatin1String("#1")) ? parm_field(answer, 1) : QStringLiteral("08:00");
         }},
        {"a playlist song's fixed time", em_field<bc_w_player_editmusic>(&bc_w_player_editmusic::em_time),
         make_parm({QString::number(line), QStringLiteral("早操"), QStringLiteral("08:00"),
                    QStringLiteral("1"), QStringLiteral("100"), song}),
         QStringLiteral("定时播放时间无效,请按HH:MM格式输入!"), db("select playtime from bc_t_playlist")},
    };
    const struct {
        const char* name;
        Qt::Key key;
        char text;  // typed as a character
        bool empties;
    } keys[] = {{"Backspace", Qt::Key_Backspace, 0, true},
                {"Delete", Qt::Key_Delete, 0, true},
                {"a letter", Qt::Key_A, 'a', false},
                {"a colon", Qt::Key_Colon, ':', false}};
    for (const auto& p : places) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(p.name) + ", " + k.name);
            const QString before = p.stored(QString());
            boxes.calls.clear();
            made m = p.make();
            QString shown;
            const QString answer = open(*m.window, p.parm, [&] {
                m.reach(0.3);
                QWidget* field = QApplication::focusWidget();
                ASSERT_NE(field, nullptr);
                if (k.text)
                    QTest::keyClick(field, k.text);
                else
                    QTest::keyClick(field, k.key);
                auto* line_edit = qobject_cast<QLineEdit*>(field);
                shown = (line_edit ? line_edit : field->findChild<QLineEdit*>())->displayText();
                m.save->click();
            });
            if (k.empties) {
                EXPECT_EQ(shown, QStringLiteral("__:__"));
                EXPECT_EQ(answer, QStringLiteral("(left open)"));
                EXPECT_EQ(boxes.calls.size(), 1u);
                if (!boxes.calls.empty()) {
                    EXPECT_EQ(boxes.last().text, p.refusal);
                    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
                }
            } else {
                EXPECT_EQ(shown, before);
                EXPECT_NE(answer, QStringLiteral("(left open)"));
                EXPECT_TRUE(boxes.calls.empty());
            }
            EXPECT_EQ(p.stored(answer), before) << "what is stored is the time that was there";
        }
    }
}

// Every numeric edit mask of the program: whatever the clicks (a first one that brings the field, a
// later one in its middle or at its end), the digits typed are the number taken, from its first place.
TEST_F(field_test, the_digits_typed_after_any_click_are_the_number_taken) {
    pqx_o_dw list;
    list.set_dataobject(bc_d_brow_music());
    list.settransobject(sqlca());
    list.retrieve({0, 999999999});
    const QString music = QString::number(value(QStringLiteral("select musicid from bc_t_music")).toInt());
    const QString task_song = make_parm(
        {QStringLiteral("早操"), QStringLiteral("08:00"), QStringLiteral("1"), QStringLiteral("100"), song});
    const QString playlist_song =
        make_parm({QString::number(line), QStringLiteral("早操"), QStringLiteral("08:00"),
                   QStringLiteral("1"), QStringLiteral("100"), song});
    const QString favourite = make_parm(
        {QString::number(line), QStringLiteral("早操"), QStringLiteral("1"), QStringLiteral("100"), song});
    const struct {
        const char* name;
        maker make;
        QString parm;
        const char* typed;
        QObject* object = nullptr;
    } fields[] = {
        {"voice scheme rate", dw_field<bc_w_view_vs>("vsspeed"), QStringLiteral("#1N#2"), "8"},
        {"voice scheme rate below zero", dw_field<bc_w_view_vs>("vsspeed"), QStringLiteral("#1N#2"), "-5"},
        {"voice scheme volume", dw_field<bc_w_view_vs>("vsvolume"), QStringLiteral("#1N#2"), "50"},
        {"background music volume", dw_field<bc_w_view_bmmusic>("bmvolume"), QStringLiteral("#1N#2"), "50"},
        {"broadcast interval", dw_field<bc_w_view_bctask>("interval"), QStringLiteral("#1N#2"), "30"},
        {"broadcast time-out", dw_field<bc_w_view_bctask>("timeout"), QStringLiteral("#1N#2"), "15"},
        {"music task volume", dw_field<bc_w_view_playtask>("taskvolume"), QStringLiteral("#1N#2"), "45"},
        {"library song volume", dw_field<bc_w_view_music>("playvolume"),
         QStringLiteral("#1E#2%1#3").arg(music), "45"},
        {"preset background music volume", em_field<bc_w_input_bmvolume>(&bc_w_input_bmvolume::em_1),
         QStringLiteral("30"), "50"},
        {"relative song volume", em_field<bc_w_input_relativevolume>(&bc_w_input_relativevolume::em_1),
         QStringLiteral("100"), "50"},
        {"volume of all songs", em_field<bc_w_volume>(&bc_w_volume::em_volume), QString(), "50", &list},
        {"task song plays", em_field<bc_w_view_playlist>(&bc_w_view_playlist::em_times), task_song, "12"},
        {"task song volume", em_field<bc_w_view_playlist>(&bc_w_view_playlist::em_volume), task_song, "50"},
        {"playlist song plays", em_field<bc_w_player_editmusic>(&bc_w_player_editmusic::em_times),
         playlist_song, "12"},
        {"playlist song volume", em_field<bc_w_player_editmusic>(&bc_w_player_editmusic::em_volume),
         playlist_song, "50"},
        {"favourite song plays", em_field<bc_w_view_hotmusic>(&bc_w_view_hotmusic::em_times), favourite,
         "12"},
        {"favourite song volume", em_field<bc_w_view_hotmusic>(&bc_w_view_hotmusic::em_volume), favourite,
         "50"},
    };
    const struct {
        const char* name;
        std::vector<double> clicks;  // where, across the field
    } ways[] = {{"a click at its start", {0.05}},
                {"a click, then one in its middle", {0.05, 0.5}},
                {"a click, then one at its end", {0.05, 0.95}}};
    for (const auto& f : fields) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(f.name) + ", " + way.name);
            made m = f.make();
            QString taken;
            open(
                *m.window, f.parm,
                [&] {
                    for (double across : way.clicks)
                        m.reach(across);
                    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(f.typed));
                    taken = m.value();
                },
                f.object);
            EXPECT_EQ(taken, QString::fromLatin1(f.typed));
        }
    }
}

// A record window's form and its save button.
struct form {
    std::unique_ptr<QWidget> window;
    pqx_o_dw* dw;
    QAbstractButton* save;
};
template <class W>
form make_form() {
    auto* w = new W;
    return {std::unique_ptr<QWidget>(w), w->dw_1, w->cb_save};
}

// Where the character `at` of a form's date field lies in the form, as the field shows its date.
QPoint date_place(pqx_o_dw* dw, const QString& column, int at) {
    dw->setcolumn(column);
    auto* date = dw->findChild<QDateTimeEdit*>();
    if (!date)
        return {};
    auto* text = date->findChild<QLineEdit*>();
    text->setCursorPosition(at);
    const QPoint p = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
    return text->mapTo(dw->viewport(), p);
}

// Every date field of the record windows, reached by a click on a part of its date, the click that
// brings the field or a later one: what is typed replaces that part. A date within 1800..2999 is taken
// once the field is left, Enter is pressed or the window saves; one outside is refused with a message,
// the field shows the date it held again and nothing is stored.
TEST_F(field_test, a_date_typed_after_any_click_is_taken_within_its_range_and_refused_outside) {
    const struct {
        const char* name;
        form (*make)();
        QString parm;
        const char* column;
        const char* other;  // the field that has the keys before
        const char* stored;
        QDate held;
    } fields[] = {
        {"broadcast task begin", make_form<bc_w_view_bctask>, QStringLiteral("#1E#23#3"), "begdate",
         "tasktopic", "select begdate from bc_t_bctask where taskid = 3", QDate(2024, 3, 1)},
        {"broadcast task end", make_form<bc_w_view_bctask>, QStringLiteral("#1E#23#3"), "enddate",
         "tasktopic", "select enddate from bc_t_bctask where taskid = 3", QDate(2024, 3, 9)},
        {"music task begin", make_form<bc_w_view_playtask>, QStringLiteral("#1E#21#3"), "taskbegdate",
         "taskname", "select taskbegdate from bc_t_playtask where taskid = 1", QDate(2024, 3, 1)},
        {"music task end", make_form<bc_w_view_playtask>, QStringLiteral("#1E#21#3"), "taskenddate",
         "taskname", "select taskenddate from bc_t_playtask where taskid = 1", QDate(2024, 3, 9)},
    };
    enum class confirm { leaving, enter, save };
    const struct {
        const char* name;
        bool later_click;  // the field is there already
        int at;            // the place in "yyyy-MM-dd" clicked
        const char* typed;
        confirm by;
        std::function<QDate(const QDate& held)> taken;  // nothing: refused
    } cases[] = {
        {"a year", false, 1, "2020", confirm::leaving,
         [](const QDate& d) { return QDate(2020, d.month(), d.day()); }},
        {"a year, after a later click", true, 2, "2020", confirm::enter,
         [](const QDate& d) { return QDate(2020, d.month(), d.day()); }},
        {"a month", false, 6, "11", confirm::enter,
         [](const QDate& d) { return QDate(d.year(), 11, d.day()); }},
        {"a month, after a later click", true, 5, "11", confirm::leaving,
         [](const QDate& d) { return QDate(d.year(), 11, d.day()); }},
        {"a day", true, 9, "05", confirm::save, [](const QDate& d) { return QDate(d.year(), d.month(), 5); }},
        {"the first year of the range", true, 0, "1800", confirm::leaving,
         [](const QDate& d) { return QDate(1800, d.month(), d.day()); }},
        {"the last year of the range", false, 3, "2999", confirm::enter,
         [](const QDate& d) { return QDate(2999, d.month(), d.day()); }},
        {"a year before the range", true, 1, "1799", confirm::leaving, {}},
        {"a year after it", false, 1, "3000", confirm::enter, {}},
        {"a year of three digits", true, 1, "202", confirm::leaving, {}},
        {"a year after the range, then the save", true, 1, "3000", confirm::save, {}},
    };
    for (const auto& f : fields) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            boxes.calls.clear();
            form m = f.make();
            const QString column = QString::fromLatin1(f.column);
            QString in_row, in_field;
            const QString answer = open(*m.window, f.parm, [&] {
                const QPoint place = date_place(m.dw, column, c.at);
                m.dw->setcolumn(QString::fromLatin1(f.other));
                if (c.later_click)
                    click_in(m.dw->viewport(), date_place(m.dw, column, 0));
                click_in(m.dw->viewport(), place);
                QWidget* field = QApplication::focusWidget();
                ASSERT_TRUE(qobject_cast<QDateTimeEdit*>(field));
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
                if (c.by == confirm::leaving)
                    QTest::keyClick(field, Qt::Key_Tab);
                else if (c.by == confirm::enter)
                    QTest::keyClick(field, Qt::Key_Return);
                else
                    m.save->click();
                if (m.window->isVisible()) {
                    in_row =
                        m.dw->getitemdatetime(1, column).value_or(QDateTime()).date().toString(Qt::ISODate);
                    if (auto* date = m.dw->findChild<QDateTimeEdit*>())
                        in_field = date->text();
                }
            });
            const QDate stored = sql_datetime(value(QString::fromLatin1(f.stored))).date();
            const QString held = f.held.toString(Qt::ISODate);
            if (c.taken) {
                EXPECT_TRUE(boxes.calls.empty());
                if (c.by == confirm::save) {
                    EXPECT_EQ(answer, QStringLiteral("T"));
                    EXPECT_EQ(stored.toString(Qt::ISODate), c.taken(f.held).toString(Qt::ISODate));
                } else {
                    EXPECT_EQ(in_row, c.taken(f.held).toString(Qt::ISODate));
                }
            } else {
                EXPECT_EQ(boxes.calls.size(), 1u);
                if (!boxes.calls.empty()) {
                    EXPECT_EQ(boxes.last().title, QStringLiteral("提示"));
                    EXPECT_EQ(boxes.last().text,
                              QStringLiteral("日期必须在1800-01-01至2999-12-31之间,请重新输入!"));
                    EXPECT_EQ(boxes.last().icon, mb_icon::exclamation);
                }
                EXPECT_EQ(answer, QStringLiteral("(left open)"));
                EXPECT_EQ(in_row, held);
                EXPECT_EQ(in_field, held) << "the field shows the date it held";
            }
            if (!c.taken || c.by != confirm::save) {
                EXPECT_EQ(stored.toString(Qt::ISODate), held);
            }
            // The next case starts from the date held.
            if (stored != f.held)
                sql(QStringLiteral("update %1 set %2 = '%3 00:00:00'")
                        .arg(QString::fromLatin1(f.stored).section(QLatin1Char(' '), 3, 3), column,
                             f.held.toString(QStringLiteral("yyyy-MM-dd"))));
        }
    }
}

// A one-line field with a length limit: how it gets the keys in its window, and what the window takes.
struct limited_field {
    std::string name;
    int limit;
    std::function<void(QWidget& window)> reach;
    std::function<QString(QWidget& window)> taken;
};
struct window_with_fields {
    std::function<std::unique_ptr<QWidget>()> make;
    QString parm;
    std::vector<limited_field> fields;
};

// Every one-line field of a record window's form, as the form defines them.
template <class W>
window_with_fields form_fields(const QString& parm) {
    window_with_fields found{[] { return std::make_unique<W>(); }, parm, {}};
    const W probe;
    const dw_object& o = probe.dw_1->dataobject();
    for (const dw_object::column& c : o.columns) {
        const auto& e = c.edit;
        const int limit = e.limit > 0 ? e.limit : c.length();
        if (c.tab <= 0 || c.kind() != dw_type::text || e.style != dw_edit_style::edit || e.multiline ||
            !e.values.empty() || limit <= 0 || o.find_item(c.name) < 0)
            continue;
        found.fields.push_back({std::string(W::staticMetaObject.className()) + " " + c.name.toStdString(),
                                limit,
                                [name = c.name](QWidget& w) {
                                    pqx_o_dw* dw = static_cast<W&>(w).dw_1;
                                    dw->setFocus();
                                    dw->setcolumn(name);
                                },
                                [name = c.name](QWidget& w) {
                                    pqx_o_dw* dw = static_cast<W&>(w).dw_1;
                                    dw->accepttext();
                                    return dw->getitemstring(dw->getrow(), name).value_or(QString());
                                }});
    }
    return found;
}

// A one-line edit of a window.
template <class W, class Edit>
limited_field line_field(const char* name, Edit* W::*edit, int limit) {
    return {name, limit, [edit](QWidget& w) { (static_cast<W&>(w).*edit)->setFocus(); },
            [edit](QWidget& w) { return (static_cast<W&>(w).*edit)->text(); }};
}

// Every one-line field with a length limit, its text replaced by a paste with the keys: a text of
// characters outside the basic plane as long as the limit is taken whole, and a longer one is cut to the
// limit in whole characters.
TEST_F(field_test, a_paste_into_a_one_line_field_is_cut_by_characters) {
    const QString music = QString::number(value(QStringLiteral("select musicid from bc_t_music")).toInt());
    const window_with_fields windows[] = {
        form_fields<bc_w_view_bctask>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_draft>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_vs>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_bmmusic>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_playtask>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_lingtask>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_user>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_musicclass>(QStringLiteral("#1N#2")),
        form_fields<bc_w_view_music>(QStringLiteral("#1E#2%1#3").arg(music)),
        {[] { return std::make_unique<bc_w_companyname>(); },
         QString(),
         {line_field("organisation name", &bc_w_companyname::sle_chnname, 255),
          line_field("organisation name in English", &bc_w_companyname::sle_engname, 255)}},
        {[] { return std::make_unique<bc_w_player_editmusic>(); },
         make_parm({QString::number(line), QStringLiteral("早操"), QStringLiteral("08:00"),
                    QStringLiteral("1"), QStringLiteral("100"), song}),
         {line_field("playlist song name", &bc_w_player_editmusic::sle_name, 100)}},
        {[] { return std::make_unique<bc_w_view_hotmusic>(); },
         make_parm({QString::number(line), QStringLiteral("早操"), QStringLiteral("1"), QStringLiteral("100"),
                    song}),
         {line_field("favourite song name", &bc_w_view_hotmusic::sle_name, 100)}},
    };
    const QString face = QString::fromUcs4(U"\U0001F600", 1);
    for (const auto& w : windows) {
        ASSERT_FALSE(w.fields.empty()) << w.parm.toStdString();
        for (const limited_field& f : w.fields) {
            for (const int over : {0, 7}) {
                SCOPED_TRACE(f.name + (over ? ", past the limit" : ", as long as the limit"));
                const std::unique_ptr<QWidget> window = w.make();
                QString taken;
                open(*window, w.parm, [&] {
                    f.reach(*window);
                    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_NE(edit, nullptr);
                    edit->selectAll();
                    QApplication::clipboard()->setText(face.repeated(f.limit + over));
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                    taken = f.taken(*window);
                });
                EXPECT_EQ(text_length(taken), f.limit);
                EXPECT_EQ(taken, face.repeated(f.limit));
            }
        }
    }
    QApplication::clipboard()->clear();
}

// In a dialog that asks for one value, what is typed and Enter answer it: no click, no Tab first.
TEST_F(field_test, enter_in_a_one_value_dialog_gives_the_typed_value) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QString parm;
    } dialogs[] = {
        {"relative song volume", [] { return std::make_unique<bc_w_input_relativevolume>(); },
         QStringLiteral("100")},
        {"preset background music volume", [] { return std::make_unique<bc_w_input_bmvolume>(); },
         QStringLiteral("30")},
    };
    for (const auto& d : dialogs) {
        for (const QString& typed : {QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("0")}) {
            SCOPED_TRACE(std::string(d.name) + ", " + typed.toStdString());
            const std::unique_ptr<QWidget> w = d.make();
            EXPECT_EQ(open(*w, d.parm,
                           [&] {
                               QTest::keyClicks(QApplication::focusWidget(), typed);
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }),
                      typed);
        }
    }
    // A voice scheme's rate, typed after a click into it, is the rate saved.
    bc_w_view_vs scheme;
    EXPECT_EQ(open(scheme, QStringLiteral("#1N#2"),
                   [&] {
                       click_field(scheme.dw_1, QStringLiteral("vsspeed"), 1, 0.3);
                       QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
                       scheme.cb_save->click();
                   }),
              QStringLiteral("T"));
    EXPECT_EQ(value(QStringLiteral("select vsspeed from bc_t_vs where vsid = 2")).toInt(), 8);
}

}  // namespace
