// Every way the pages and the poll speak or export a text does so at its voice scheme's rate, measured
// on the real speech library's synthesis.
#include <QFile>
#include <QtEndian>
#include <functional>
#include <map>

#include "mainwindow/broadcast/speech_library.h"
#include "mainwindow/broadcast/tests/day_list_object.h"
#include "mainwindow/shell/bc_o_dw.h"
#include "mainwindow/shell/tabpage_bc.h"
#include "mainwindow/shell/tabpage_vs.h"
#include "pages/broadcastpages/bc_page_bc.h"
#include "pages/broadcastpages/bc_page_vs.h"
#include "pages_fixture.h"
#include "platform/runtime/named_event.h"
#include "platform/speech/voice_registry.h"

namespace {

// Seconds of speech in an exported WAV file; -1 when there is none.
double seconds_of(const QString& wav) {
    QFile f(wav);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 44)
        return -1;
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const quint32 data = qFromLittleEndian<quint32>(bytes.constData() + 40);
    return rate == 0 ? -1 : double(data) / 2.0 / rate;
}

// The real speech library, except that a text handed over to be spoken is synthesised into a WAV file
// with the settings in force at that moment instead of sounding: its length is what would be heard.
class synthesising_speech : public speech_library {
  public:
    explicit synthesising_speech(QString folder) : folder_(std::move(folder)) {}
    bool tts_play(const QString& text) override {
        const QString wav = folder_ + QStringLiteral("/played.wav");
        heard = speech_library::tts_outwavfile(wav, text) ? seconds_of(wav) : -1;
        texts << text;
        return true;
    }
    bool tts_outwavfile(const QString& path, const QString& text) override {
        texts << text;
        return speech_library::tts_outwavfile(path, text);
    }
    double heard = -1;
    QStringList texts;

  private:
    QString folder_;
};

class rate_test : public pages_test {
  protected:
    void SetUp() override {
        pages_test::SetUp();
        QFile::remove(voice_registry::file());
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/data/voices.ini"), voice_registry::file()));
        w->install_engines(nullptr, nullptr, &player);
        engine = std::make_unique<bc_n_broadcast>(*w, real);
        w->install_engines(nullptr, engine.get(), &player);
        engine->ue_init_broadcast();
        if (w->iuo_broadcast)
            w->iuo_broadcast->Stop();
        w->dw_bctask_today->set_dataobject(day_list_object());
        w->dw_bctask_today->settransobject(sqlca());
        settle();
    }
    void TearDown() override {
        pages_test::TearDown();
        engine.reset();
    }
    // The library's own synthesis of `text` at `rate` with engine 1's voice.
    double reference(const QString& text, int rate) {
        const QString wav = env.root() + QStringLiteral("/reference.wav");
        speech_library direct;
        direct.tts_stop();
        direct.tts_setrate(rate);
        direct.tts_setvolume(100);
        direct.tts_setlanguage(1);
        return direct.tts_outwavfile(wav, text) ? seconds_of(wav) : -1;
    }
    // The poll's broadcast of a task with the scheme, due at 10:00 today; a task of its own each time, as
    // the poll speaks a task's line once a day.
    void scheduled(qint32 vsid, const QString& text) {
        sql(QStringLiteral(
                "delete from bc_t_bctask;"
                "insert into bc_t_bctask (taskid, tasktopic, taskcontent, begdate, enddate, begtime, "
                "endtime, interval, weekflag1, weekflag2, weekflag3, weekflag4, weekflag5, weekflag6, "
                "weekflag7, dingflag, vsid, bmid, bcflag, timeout, tasklevel, stopflag) values "
                "(%2, '通知', '%1', '2024-01-01 00:00:00', '2024-12-31 00:00:00', "
                "'1900-01-01 10:00:00', '1900-01-01 10:00:00', 0, 1, 1, 1, 1, 1, 1, 1, 0, %2, 0, 0, 0, "
                "1, 0)")
                .arg(text)
                .arg(vsid));
        clock.set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
        w->dw_bctask_today->retrieve();
        engine->wf_broadcast_bclist();
        clock.set(QDateTime(QDate(2024, 3, 6), QTime(10, 0, 1)));
        engine->ue_broadcast();
    }

    synthesising_speech real{env.root()};
};

}  // namespace

TEST_F(rate_test, EachWayOfSpeakingOrExportingSpeaksAtItsSchemesRate) {
    const QString text = QStringLiteral("请各位同学到操场集合。");
    const int rates[] = {-5, 0, 2, 8};
    for (int rate : rates)
        sql(QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(%1, '语速%2', 1, %2, 100, 0)")
                .arg(100 + rate)
                .arg(rate));
    tabpage_bc& bc = *w->tab_b->tabpage_bc;
    tabpage_vs& vs = *w->tab_b->tabpage_vs;
    trigger_event(vs.dw_vs, "ue_retrieve");
    auto picked = [&](qint32 vsid) {
        bc.dw_ddlb_vs->setitem(1, QStringLiteral("vsid"), vsid);
        bc.dw_ddlb_bm->setitem(1, QStringLiteral("bmid"), 0);
        bc.cbx_ding->setChecked(false);
        bc.mle_content->setPlainText(text);
    };
    struct way {
        const char* name;
        std::function<double(qint32 vsid)> speak;  // seconds heard or written
    };
    const way ways[] = {
        {"audition on the voice-scheme page",
         [&](qint32 vsid) {
             vs.dw_vs->setrow(vs.dw_vs->find(QStringLiteral("vsid = %1").arg(vsid), 1, vs.dw_vs->rowcount()));
             pages->vs->cb_vs_try_clicked();
             return real.heard;
         }},
        {"immediate broadcast",
         [&](qint32 vsid) {
             picked(vsid);
             pages->bc->cb_bc_play_clicked();
             return real.heard;
         }},
        {"WAV export",
         [&](qint32 vsid) {
             picked(vsid);
             next_file = env.root() + QStringLiteral("/export.wav");
             QFile::remove(next_file);
             pages->bc->cb_bc_outwav_clicked();
             return seconds_of(next_file);
         }},
        {"scheduled task",
         [&](qint32 vsid) {
             scheduled(vsid, text);
             return real.heard;
         }},
    };
    for (const way& way : ways) {
        SCOPED_TRACE(way.name);
        std::map<int, double> heard;
        for (int rate : rates) {
            real.heard = -1;
            real.texts.clear();
            heard[rate] = way.speak(100 + rate);
            if (w->ib_broadcast)
                engine->wf_broadcast_end();
            ASSERT_EQ(real.texts.size(), 1) << rate;
            // espeak's timing wavers by a few milliseconds from one synthesis to the next.
            EXPECT_NEAR(heard[rate], reference(real.texts.first(), rate), 0.05) << rate;
        }
        EXPECT_GT(heard[-5], heard[0] * 1.4);
        EXPECT_LT(heard[2], heard[0] * 0.9);
        EXPECT_LT(heard[8], heard[0] * 0.6);
    }
}
