/*
 * Points the EspeakData setting at an existing but empty folder and checks that tts_open fails and
 * leaves no half-open engine behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QObject>

#include "platform/runtime/settings.h"
#include "platform/speech/tts.h"
#include "platform/testkit/test_env.h"

namespace {

TEST(tts_open, FailsWhenEspeakDataCannotBeUsedAndTheLibraryStaysClosed) {
    test_env env;
    const QString empty = env.root() + QStringLiteral("/no-espeak-data");
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(settings::set(QStringLiteral("EspeakData"), empty));
    QObject window;
    EXPECT_FALSE(tts_open(&window));
    // The calls return false because the failed open left the engine pointer null.
    EXPECT_FALSE(tts_play(QStringLiteral("你好")));
    EXPECT_FALSE(tts_outwavfile(env.data_folder() + QStringLiteral("/x.wav"), QStringLiteral("你好")));
    EXPECT_FALSE(tts_close());
}

}  // namespace
