#pragma once
// The program's short sounds on a media player of their own, so a sound never stops the music.
#include <memory>

#include "services/sound_output.h"

class media_player;

class media_sound_output : public sound_output {
  public:
    media_sound_output();
    ~media_sound_output() override;

    int device_count() override;
    bool play(const QString& file, bool wait, bool loop) override;
    bool playing() override;
    void stop() override;

  private:
    std::unique_ptr<media_player> player_;
    bool failed_ = false;
};
