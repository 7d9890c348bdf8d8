#pragma once
// What the broadcasting benchmarks share: the engine that notes when its stream starts and its first word
// sounds, and the summary of a series of figures.
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "mainwindow/broadcast/bc_n_broadcast.h"

class timed_engine : public bc_n_broadcast {
  public:
    using bc_n_broadcast::bc_n_broadcast;
    qint32 ue_tts_event_streamstart(quint32 wparam, qint32 lparam) override {
        if (started < 0)
            started = clock.nsecsElapsed() / 1e6;
        return bc_n_broadcast::ue_tts_event_streamstart(wparam, lparam);
    }
    qint32 ue_tts_event_boundary(quint32 wparam, qint32 lparam) override {
        if (first_word < 0)
            first_word = clock.nsecsElapsed() / 1e6;
        return bc_n_broadcast::ue_tts_event_boundary(wparam, lparam);
    }
    QElapsedTimer clock;
    double started = -1;
    double first_word = -1;
};

struct figures {
    double min, median, max;
};

inline figures summary(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}
