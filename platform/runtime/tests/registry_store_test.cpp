/*
 * Checks a store of values under registry-like keys, and the settings file, with a test_env set up
 * first in each test. The store's calls answer 1 when done and -1 for a value that is missing or
 * refused. A value under run_key becomes a desktop entry in the autostart folder instead: writing
 * quotes the command for its Exec line and reading undoes that, so the tests compare both the
 * file's text and the value read back.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/ini_file.h"
#include "platform/runtime/registry_store.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/runtime/settings.h"
#include "platform/testkit/test_env.h"

namespace {

const QString broadcast_key = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\QelSoft\\Broadcast");

TEST(RegistryStore, KeepsValuesUnderTheirKeyInThePrivateConfigFolder) {
    test_env env;
    QString v = QStringLiteral("untouched");
    EXPECT_EQ(registryget(broadcast_key, "SYSPath", v), -1);
    // A failed read leaves the caller's variable alone, so a default put there beforehand
    // survives.
    EXPECT_EQ(v, "untouched");
    ASSERT_EQ(registryset(broadcast_key, "SYSPath", "/data/路径,x"), 1);
    ASSERT_EQ(registryget(broadcast_key.toLower(), "syspath", v), 1);
    EXPECT_EQ(v, "/data/路径,x");
    EXPECT_TRUE(registry_file().startsWith(env.root()));
    // In Qt's permission flags 0x0077 covers read, write and execute for the group and for others.
    EXPECT_EQ(QFile::permissions(registry_file()) & 0x0077, QFileDevice::Permissions());
    ASSERT_EQ(registrydelete(broadcast_key, "SYSPath"), 1);
    EXPECT_EQ(registryget(broadcast_key, "SYSPath", v), -1);
}

TEST(RegistryStore, RunValueIsAnAutostartEntry) {
    test_env env;
    const QString command = QStringLiteral("/opt/my apps/Tolvane");
    ASSERT_EQ(registryset(QString::fromLatin1(run_key), "Tolvane", command), 1);
    const QString entry = runtime_paths::autostart_folder() + "/Tolvane.desktop";
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(profilestring(entry, "Desktop Entry", "Exec", ""), "\"/opt/my apps/Tolvane\"");
    QString v;
    ASSERT_EQ(registryget(QString::fromLatin1(run_key), "Tolvane", v), 1);
    EXPECT_EQ(v, command);
    ASSERT_EQ(registrydelete(QString::fromLatin1(run_key), "Tolvane"), 1);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(registryget(QString::fromLatin1(run_key), "Tolvane", v), -1);
    // The value's name becomes the file's name, so one that leads out of the folder is refused.
    EXPECT_EQ(registryset(QString::fromLatin1(run_key), "../escape", command), -1);
    // A line break would end the Exec line and start a key of its own, here Hidden.
    EXPECT_EQ(registryset(QString::fromLatin1(run_key), "Tolvane", "/bin/x\nHidden=true"), -1);
}

TEST(RegistryStore, RunValueQuotesEveryReservedCharacterOfTheExecKey) {
    test_env env;
    // Two layers of escaping meet here. Inside the quotes a backslash goes before ", $, ` and \,
    // then the file's string rules double each backslash: a"b stands as a\\"b, and d\e as d\\\\e.
    // A percent sign is doubled, as a single one starts a field code. In the last row, a command
    // that comes with its own quotes is split into words, each quoted by itself.
    const struct {
        const char* command;
        const char* exec;  // as it stands in the file
    } cases[] = {
        {"/opt/100%/Tolvane", R"("/opt/100%%/Tolvane")"},
        {"/opt/%f %u/Tolvane", R"("/opt/%%f %%u/Tolvane")"},
        {R"(/opt/a"b$c`d\e/T)", R"("/opt/a\\"b\\$c\\`d\\\\e/T")"},
        {"/opt/it's (new) & <old>;|*?#~/T", R"("/opt/it's (new) & <old>;|*?#~/T")"},
        {"/opt/tab\there/T", R"("/opt/tab\there/T")"},
        {R"("/opt/my apps/Tolvane" --min 5%)", R"("/opt/my apps/Tolvane" "--min" "5%%")"},
    };
    const QString entry = runtime_paths::autostart_folder() + "/Tolvane.desktop";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString command = QString::fromUtf8(c.command);
        ASSERT_EQ(registryset(QString::fromLatin1(run_key), "Tolvane", command), 1);
        EXPECT_EQ(profilestring(entry, "Desktop Entry", "Exec", ""), QString::fromUtf8(c.exec));
        QString v;
        ASSERT_EQ(registryget(QString::fromLatin1(run_key), "Tolvane", v), 1);
        EXPECT_EQ(v, command);
    }
}

TEST(Settings, FileIsReadableOnlyByItsUser) {
    test_env env;
    // The ; and = must come back as part of the value, not as a comment or a separator.
    ASSERT_TRUE(settings::set("DatabasePassword", "s;e=cret"));
    EXPECT_EQ(settings::get("DatabasePassword"), "s;e=cret");
    EXPECT_EQ(settings::get("Missing", "fb"), "fb");
    EXPECT_EQ(QFile::permissions(settings::file()) & 0x0077, QFileDevice::Permissions());
}

}  // namespace
