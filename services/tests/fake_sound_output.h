/*
 * Records play requests for tests, installing itself on construction and uninstalling on
 * destruction, so declaring a local object is enough.
 */
#pragma once
// A sound output that records what it was asked to play.
#include <QString>
#include <vector>

#include "services/sound_output.h"

struct fake_sound_output : sound_output {
    struct play_call {
        QString file;
        bool wait;
        bool loop;
    };
    int devices = 1;
    bool is_playing = false;
    int stops = 0;
    std::vector<play_call> plays;

    fake_sound_output() { install(this); }
    ~fake_sound_output() override { install(nullptr); }

    int device_count() override { return devices; }
    bool play(const QString& file, bool wait, bool loop) override {
        plays.push_back({file, wait, loop});
        // A waited sound has ended on return, so only a call without wait leaves the fake playing
        // until stop().
        is_playing = !wait;
        return true;
    }
    bool playing() override { return is_playing; }
    void stop() override {
        ++stops;
        is_playing = false;
    }
};
