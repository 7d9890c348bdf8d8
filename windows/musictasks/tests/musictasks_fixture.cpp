/*
 * Gives the music-task tests a scripted way through modal windows and direct access to the rows
 * behind them. The constructor installs a hook that records each modal window's class and runs the
 * next queued handler in it, or hides it with an empty answer when none is queued. The other
 * helpers store tasks, song lines and song files, and read columns back from a list or the
 * database. Inserts go through sqlca and are committed at once.
 */
#include "windows/musictasks/tests/musictasks_fixture.h"

#include <QApplication>
#include <QSqlQuery>

#include "foundation/pqx_o_dw.h"
#include "platform/sql/transaction.h"

musictasks_fixture::musictasks_fixture() {
    set_modal_hook([this](QWidget* w) {
        opened_windows << QString::fromLatin1(w->metaObject()->className());
        if (modal_handlers.empty()) {
            set_return(w, QString());
            w->hide();
            return;
        }
        // The handler leaves the queue before it runs, because it may open another window: that
        // re-enters this hook, which must find the next handler at the front and not this one
        // again.
        auto handler = std::move(modal_handlers.front());
        modal_handlers.pop_front();
        QApplication::setActiveWindow(w);
        handler(w);
        // A window its handler has closed keeps its own answer; one still visible gets the marker,
        // set before hiding.
        if (w->isVisible()) {
            set_return(w, QStringLiteral("(left open)"));
            w->hide();
        }
    });
}

void musictasks_fixture::add_task(qint32 id, const QString& name) {
    ASSERT_TRUE(sqlca().execute(
        QStringLiteral("insert into bc_t_playtask (taskid, taskname, taskbegdate, taskenddate, taskbegtime, "
                       "taskendtime, taskvolume, playmode, stopflag, week1flag, week2flag, week3flag, "
                       "week4flag, week5flag, week6flag, week7flag) "
                       "values (?, ?, ?, ?, ?, ?, 80, 0, 0, 1, 1, 1, 1, 1, 1, 1)"),
        {id, name, bind_date(QDate(2024, 1, 1)), bind_date(QDate(2024, 12, 31)), bind_time(QTime(0, 0)),
         bind_time(QTime(23, 59))}))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
}

qint32 musictasks_fixture::add_line(qint32 taskid, const QString& name, qint32 order,
                                    std::optional<QTime> playtime, qint32 hotflag, const QString& path) {
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(sqlca().execute(
        QStringLiteral("insert into bc_t_playlist (taskid, musicname, musicorder, musicpath, playtime, "
                       "playtimes, playvolume, hotflag) values (?, ?, ?, ?, ?, 1, 100, ?)"),
        {taskid, name, order,
         path.isEmpty() ? QStringLiteral("/songs/") + name + QStringLiteral(".mp3") : path,
         playtime ? bind_time(*playtime) : bind_value(ndatetime()), hotflag}))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
    // Takes the highest musicid as the new line's key, so no stored line may hold a larger one at
    // this point.
    return value(QStringLiteral("select max(musicid) from bc_t_playlist")).toInt();
}

QString musictasks_fixture::song(const QString& relative) {
    return file(relative, QByteArray::fromHex("FFFB9064") + QByteArray(64, '\0'));
}

QStringList musictasks_fixture::column(pqx_o_dw* dw, const char* name) {
    QStringList values;
    // Rows count from 1. A null becomes "(null)", which keeps it apart from an empty text.
    for (long r = 1; r <= dw->rowcount(); ++r)
        values << dw->getitemstring(r, QString::fromLatin1(name)).value_or(QStringLiteral("(null)"));
    return values;
}

QStringList musictasks_fixture::stored(qint32 taskid, const char* name) {
    QStringList values;
    QSqlQuery q(sqlca().database());
    // A placeholder can't stand for a column name, so the name is pasted in and the task id alone
    // is bound. Lines with equal orders come by musicid.
    q.prepare(QStringLiteral("select %1 from bc_t_playlist where taskid = ? order by musicorder, musicid")
                  .arg(QString::fromLatin1(name)));
    q.addBindValue(taskid);
    if (q.exec())
        while (q.next())
            values << sql_text(q.value(0));
    return values;
}
