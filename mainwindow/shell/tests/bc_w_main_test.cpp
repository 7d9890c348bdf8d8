#include <gtest/gtest.h>

#include <QLabel>

#include "mainwindow/shell/bc_o_tab_b.h"
#include "mainwindow/shell/bc_o_tab_m.h"
#include "mainwindow/shell/bc_w_main.h"
#include "mainwindow/shell/tabpage_about.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_player.h"
#include "platform/testkit/test_env.h"

TEST(bc_w_main, starts_on_the_about_and_playlist_pages_with_the_declared_state) {
    test_env env;
    bc_w_main w;
    EXPECT_EQ(w.tab_b->count(), 6);
    EXPECT_EQ(w.tab_b->selectedtab(), 6);
    EXPECT_EQ(w.tab_b->currentWidget(), w.tab_b->tabpage_about);
    EXPECT_EQ(w.tab_m->count(), 4);
    EXPECT_EQ(w.tab_m->selectedtab(), 1);
    EXPECT_EQ(w.tab_m->currentWidget(), w.tab_m->tabpage_player);
    EXPECT_EQ(w.il_playtaskid, -1);
    EXPECT_TRUE(w.ib_work);
    EXPECT_TRUE(w.ib_broadcasttask);
    EXPECT_FALSE(w.ib_lingtask);
    EXPECT_EQ(w.ii_bmvolume, 10);
    EXPECT_EQ(w.iuo_player, nullptr);
    EXPECT_EQ(w.st_player_status->text(), QStringLiteral("欢迎使用Vexlo播音专家"));
}

TEST(bc_w_main, engine_functions_do_nothing_while_no_engine_is_installed) {
    test_env env;
    bc_w_main w;
    w.ue_ling();
    w.ue_broadcast();
    w.ue_player();
    w.wf_broadcast_play(QStringLiteral("text"), 1, 0, false, false);
    EXPECT_EQ(w.wf_player_getnextmusic(), 0);
    EXPECT_FALSE(w.wf_player_checktime(1));
    EXPECT_EQ(w.ue_tts_event_streamend(1, 0), 0);
    EXPECT_EQ(w.wf_getfile(QStringLiteral("/tmp")), 0);
    EXPECT_EQ(w.clock(), nullptr);
}
