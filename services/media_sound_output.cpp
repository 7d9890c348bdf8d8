/*
 * Plays short sounds on a single media player, either returning at once or holding the caller in a
 * local event loop until the player reports that it has stopped. A player error only sets failed_,
 * which play() clears at its start and reads after waiting.
 */
#include "services/media_sound_output.h"

#include <QEventLoop>
#include <climits>

#include "platform/media/media_player.h"

media_sound_output::media_sound_output() : player_(std::make_unique<media_player>()) {
    QObject::connect(player_.get(), &media_player::mediaerror, player_.get(), [this] { failed_ = true; });
}

media_sound_output::~media_sound_output() = default;

// mpv always has an output to open (the system's, or the one the settings name).
int media_sound_output::device_count() {
    return 1;
}

// Without wait, true says only that playing was asked for, since errors arrive later. A loop is a
// play count of INT_MAX.
bool media_sound_output::play(const QString& file, bool wait, bool loop) {
    failed_ = false;
    player_->set_url(file);
    player_->settings.set_volume(100);
    player_->settings.set_playcount(loop ? INT_MAX : 1);
    if (!wait) {
        player_->controls.play();
        return true;
    }
    QEventLoop done;
    auto ended = QObject::connect(player_.get(), &media_player::playstatechange, &done, [&done](int state) {
        if (state == media_player::stopped)
            done.quit();
    });
    player_->controls.play();
    done.exec();
    QObject::disconnect(ended);
    return !failed_;
}

bool media_sound_output::playing() {
    // A sound that is still loading or buffering counts as playing too.
    const int s = player_->playstate();
    return s == media_player::playing || s == media_player::transitioning || s == media_player::buffering;
}

void media_sound_output::stop() {
    player_->controls.stop();
}
