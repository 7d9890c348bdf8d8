// A process of its own: the server's driver stays loaded for the rest of a run.
#include <gtest/gtest.h>

#include <QPushButton>
#include "app/password_form.h"
#include "app/schema.h"

#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_o_dw.h"
#include "foundation/pqx_o_em.h"
#include "foundation/window_parm.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/private_postgres.h"
#include "windows/musictasks/bc_w_player_editmusic.h"
#include "windows/musictasks/bc_w_view_playlist.h"
#include "windows/musictasks/bc_w_view_playtask.h"
#include "windows/musictasks/tests/musictasks_fixture.h"

namespace {

class clash_postgres : public musictasks_fixture {};

TEST_F(clash_postgres, fixed_times_written_by_the_task_window_and_by_the_dialog_clash_on_PostgreSQL) {
    private_postgres server;
    START_PRIVATE_POSTGRES(server);
    // The windows work on sqlca: it goes to the server for this test and back to its own login after.
    moved_to_server moved(server, sqlca(), QStringLiteral("TolvaneMusicPostgres"));
    ASSERT_TRUE(moved.ok()) << sqlca().sqlerrtext.toStdString();
    // This has to follow the move: schema::install works on whatever sqlca is connected to, and
    // the rows below must land in the server's tables.
    ASSERT_TRUE(schema::install(sqlca(), password_form::hash(QStringLiteral("x"), password_form::fastest())));

    // A task's song timed at 08:30, stored by the task window's save.
    const QString path = song(QStringLiteral("Song/a.mp3"));
    bc_w_view_playtask task;
    EXPECT_EQ(open<bc_w_view_playtask>(task, make_parm({QStringLiteral("N")}),
                                       [&](bc_w_view_playtask& w) {
                                           w.dw_1->setitem(1, QStringLiteral("taskname"),
                                                           QStringLiteral("早间"));
                                           // Answers are queued ahead of the click that asks for
                                           // them, because the menu and the file dialog are
                                           // answered while cb_add's click is still running.
                                           dialog_answers.push_back({1, {path}});
                                           menu_choice = QStringLiteral("添加文件");
                                           w.cb_add->click();
                                           // By now the task window's own handler has left the
                                           // queue, so this one goes to the next modal window, the
                                           // song dialog that cb_edit opens.
                                           modal_handlers.push_back([](QWidget* p) {
                                               auto* s = qobject_cast<bc_w_view_playlist*>(p);
                                               s->em_time->settext(QStringLiteral("08:30"));
                                               s->cb_ok->click();
                                           });
                                           w.cb_edit->click();
                                           w.cb_save->click();
                                       }),
              "T");

    // Both lines start with a null playtime, so neither takes part in a clash before its time is
    // set. They use the path of a real file because the dialog refuses one that doesn't exist.
    const qint32 other = add_line(0, QStringLiteral("默认"), 1, {}, 0, path);
    const qint32 third = add_line(0, QStringLiteral("第三"), 2, {}, 0, path);
    // Answers "T" for a stored time and "(left open)" for a refused one, since a refusal keeps the
    // dialog visible.
    const auto set_time = [&](qint32 id, const QString& time) {
        bc_w_player_editmusic w;
        return open<bc_w_player_editmusic>(
            w,
            make_parm({QString::number(id), QStringLiteral("歌"), QStringLiteral("00:00"), "1", "100", path}),
            [&](bc_w_player_editmusic& w) {
                w.em_time->settext(time);
                w.cb_ok->click();
            });
    };
    // This refusal depends on the clash check matching a value that the other window's save wrote.
    EXPECT_EQ(set_time(other, QStringLiteral("08:30")), "(left open)") << "the task window's row";
    // 08:31 is a full minute from 08:30, which is enough; it then becomes the row that the next
    // 08:31 clashes with.
    EXPECT_EQ(set_time(other, QStringLiteral("08:31")), "T");
    EXPECT_EQ(set_time(third, QStringLiteral("08:31")), "(left open)") << "the dialog's own row";
    EXPECT_EQ(set_time(third, QStringLiteral("08:32")), "T");
    // The timed rows are the task's song at 08:30, other at 08:31 and third at 08:32.
    EXPECT_EQ(value(QStringLiteral("select count(*) from bc_t_playlist where playtime is not null")).toInt(),
              3);
}

}  // namespace
