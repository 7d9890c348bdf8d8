// Every picture the program's sources name can be shown: the carried ones from inside the program, the
// others from the data folder a new installation brings.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include "platform/runtime/pictures.h"
#include "platform/runtime/runtime_paths.h"

namespace {

// Picture names written as string literals in the program's own sources (not its tests, not the
// generator, not a build folder), with their C++ escapes undone.
QSet<QString> named_pictures() {
    static const QRegularExpression literal(
        QStringLiteral(R"re("((?:[^"\\\n]|\\.)*\.(?:ico|png|jpe?g|gif|bmp))")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QString root = QString::fromUtf8(TOLVANE_SOURCE_DIR);
    QSet<QString> names;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList parts = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.contains(QLatin1String("tests")) || parts.value(0) == QLatin1String("tools") ||
            parts.value(0).startsWith(QLatin1Char('.')))
            continue;
        bool in_build = false;
        for (QDir d = QFileInfo(path).dir(); d.path().size() > root.size() && !in_build; d.cdUp())
            in_build = d.exists(QStringLiteral("CMakeCache.txt"));
        if (in_build)
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            QString name = m.next().captured(1);
            name.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            // A deployment's own pictures under an "oem" folder are not part of the program.
            if (!name.split(QRegularExpression(QStringLiteral(R"([\\/])")))
                     .contains(QLatin1String("oem"), Qt::CaseInsensitive))
                names.insert(name);
        }
    }
    return names;
}

}  // namespace

TEST(pictures, every_picture_name_in_the_sources_loads) {
    runtime_paths::set_data_folder(QString::fromUtf8(TOLVANE_DATA_DIR));
    const QSet<QString> names = named_pictures();
    // The scan itself works: names from the tab sets, the about page, the arrows and the data folder.
    for (const char* known : {"res\\播放列表.ico", "res\\旺旺在线.gif", "res\\up.bmp", "Broadcast.ico"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(known))) << known;
    for (const QString& name : names) {
        const QString path = pictures::path_of(name);
        EXPECT_FALSE(pictures::load(name).isNull()) << name.toStdString() << " from " << path.toStdString();
        if (name.startsWith(QLatin1String("res\\"), Qt::CaseInsensitive)) {
            EXPECT_TRUE(path.startsWith(QLatin1String(":/res/"))) << name.toStdString() << " is carried";
        }
    }
}

TEST(pictures, a_file_of_the_data_folder_is_found_where_the_program_carries_none) {
    runtime_paths::set_data_folder(QStringLiteral("/data"));
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"res\\系统设置.ico", ":/res/系统设置.ico"},
        {"Res\\logo.jpg", ":/res/logo.jpg"},
        {"Res\\oem\\logo.jpg", "/data/Res/oem/logo.jpg"},
        {"res\\nothing.png", "/data/res/nothing.png"},
        {"1.ico", "/data/1.ico"},
        {"/elsewhere/x.png", "/elsewhere/x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictures::path_of(QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
}

TEST(pictures, the_carried_pictures_have_the_sizes_their_places_need) {
    const struct {
        const char* name;
        QSize size;
    } cases[] = {
        {"sina.gif", {16, 16}},
        {"QQweibo.gif", {16, 16}},
        {"旺旺在线.gif", {73, 19}},
        {"关注我们_正面.jpg", {594, 358}},
        {"关注我们_反面.jpg", {594, 357}},
        {"select.bmp", {19, 20}},
    };
    for (const auto& c : cases) {
        QImageReader reader(QStringLiteral(":/res/") + QString::fromUtf8(c.name));
        EXPECT_EQ(reader.size(), c.size) << c.name;
        EXPECT_FALSE(reader.read().isNull()) << c.name << ": " << reader.errorString().toStdString();
    }
}
