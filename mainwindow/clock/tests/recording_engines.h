#pragma once
// The main window's recording fakes of the broadcast and player engines, with the status text of
// the player's status line written down too ("wf_player_setstatus:" + text + ":" + colour).
#include "mainwindow/shell/tests/fake_engines.h"

struct recording_engines : fake_engines {
    // Installs itself for all three engines; the test installs the real clock engine over it.
    using fake_engines::fake_engines;

    qsizetype count(const char* name) const { return calls.count(QString::fromLatin1(name)); }

    void wf_player_setstatus(const QString& as_text, const QString& as_color) override {
        calls << QStringLiteral("wf_player_setstatus:") + as_text + QLatin1Char(':') + as_color;
    }
};
