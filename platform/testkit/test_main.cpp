// Test entry: a headless application so widgets, timers and queued events work in every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/runtime/layout_units.h"
#include "platform/runtime/paste_guard.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never reach a sound device.
    qputenv("TOLVANE_AUDIO_OUTPUT", "null");
    QApplication app(argc, argv);
    // Windows are laid out and measured as the program shows them.
    install_program_look();
    // Fields take pastes and drops as the program's do.
    install_paste_guard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
