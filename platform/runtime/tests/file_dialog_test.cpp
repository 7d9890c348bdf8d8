/*
 * Checks the file dialog functions in two ways: with a responder that records the request and
 * returns a prepared answer, and with the real Qt dialog, which a zero timer inspects and closes
 * from inside its modal loop. The conversion of filter strings is tested by itself, without a
 * dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "platform/runtime/file_dialog.h"
#include "platform/testkit/test_env.h"

namespace {

using kind = file_dialog_request::kind;

// A filter is a comma-separated list of description and pattern pairs. A description that already
// ends in its pattern is kept as it is; otherwise the pattern is added in brackets, with
// semicolons turned into spaces. Brackets holding something else, as in "All (music)", do not
// count as a pattern, and a description without a pattern yields no filter.
TEST(FileDialog, FiltersInTheRuntimeFormBecomeTheDialogsFilters) {
    struct row {
        QString filter;
        QStringList wanted;
    };
    const row rows[] = {
        {"MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma,WAV Files (*.wav),*.wav",
         {"MP3 Files (*.mp3)", "WMA Files (*.wma)", "WAV Files (*.wav)"}},
        {"WAV(*.wav),*.wav", {"WAV(*.wav)"}},
        {"文本文件(*.txt),*.txt", {"文本文件(*.txt)"}},
        {"Songs,*.mp3;*.wma", {"Songs (*.mp3 *.wma)"}},
        {"All (music),*.mp3", {"All (music) (*.mp3)"}},
        {"", {}},
        {"Lonely description", {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(dialog_name_filters(r.filter), r.wanted) << r.filter.toStdString();
}

TEST(FileDialog, AnswersReachTheCallerInItsOwnForm) {
    test_env env;
    file_dialog_request asked{};
    file_dialog_answer answer;
    // The answer is captured by reference, so each assignment to it below decides what the next
    // dialog call receives.
    set_file_dialog_responder([&](const file_dialog_request& r) {
        asked = r;
        return answer;
    });

    // The starting text "kept" tells a value that was left alone from one that was written, even
    // if written as empty.
    QString path = "kept", name = "kept", folder = "kept";
    QStringList names{"kept"};
    answer = {1, {"/data/Song/晨曲.mp3"}};
    EXPECT_EQ(getfileopenname(nullptr, "选择歌曲", path, name, {}, "MP3 Files (*.mp3),*.mp3", "/data/Song"),
              1);
    EXPECT_EQ(asked.what, kind::open);
    EXPECT_EQ(asked.title, "选择歌曲");
    EXPECT_EQ(asked.filter, "MP3 Files (*.mp3),*.mp3");
    EXPECT_EQ(asked.initdir, "/data/Song");
    EXPECT_EQ(path, "/data/Song/晨曲.mp3");
    EXPECT_EQ(name, "晨曲.mp3");

    // Several files come back as one folder and a list of bare names; a blank or "#" in a name
    // passes through unchanged.
    answer = {1, {"/data/Song/a b.mp3", "/data/Song/#2.wma"}};
    EXPECT_EQ(getfileopenname_multi(nullptr, "添加歌曲", folder, names), 1);
    EXPECT_EQ(asked.what, kind::open_multi);
    EXPECT_EQ(folder, "/data/Song");
    EXPECT_EQ(names, (QStringList{"a b.mp3", "#2.wma"}));
    // For a file in the root folder the two parts joined with "/" must give the path back, so the
    // folder has to be empty: a folder of "/" would make "//x.mp3".
    answer = {1, {"/x.mp3"}};
    EXPECT_EQ(getfileopenname_multi(nullptr, "添加歌曲", folder, names), 1);
    EXPECT_EQ(folder + "/" + names.first(), "/x.mp3");

    // The trailing separator is dropped from a chosen folder, except from the root, which would
    // otherwise become an empty string.
    answer = {1, {"/music/"}};
    EXPECT_EQ(getfolder(nullptr, "歌曲目录", folder), 1);
    EXPECT_EQ(asked.what, kind::folder);
    EXPECT_EQ(folder, "/music");
    answer = {1, {"/"}};
    EXPECT_EQ(getfolder(nullptr, "歌曲目录", folder), 1);
    EXPECT_EQ(folder, "/");

    // Save: the extension only when one is asked for and the typed name has none.
    struct save_row {
        QString typed, extension, path;
    };
    const save_row saves[] = {
        {"/out/news", "", "/out/news"},
        {"/out/news", "wav", "/out/news.wav"},
        {"/out/news.mp3", "wav", "/out/news.mp3"},
    };
    for (const save_row& s : saves) {
        answer = {1, {s.typed}};
        EXPECT_EQ(getfilesavename(nullptr, "音频文件", path, name, s.extension, "WAV(*.wav),*.wav"), 1);
        EXPECT_EQ(asked.what, kind::save);
        EXPECT_EQ(path, s.path);
        EXPECT_EQ(name, QFileInfo(s.path).fileName());
    }

    // Cancelled or broken answers leave the caller's values alone.
    path = name = folder = "kept";
    names = QStringList{"kept"};
    // In order: cancelled, failed, a success without any path, and two files from different
    // folders, which a single folder value cannot express. The last two claim success but must
    // reach the caller as -1.
    const file_dialog_answer bad[] = {{0, {}}, {-1, {}}, {1, {}}, {1, {"/a/x.mp3", "/b/y.mp3"}}};
    const int rc[] = {0, -1, -1, -1};
    for (size_t i = 0; i < std::size(bad); ++i) {
        answer = bad[i];
        EXPECT_EQ(getfileopenname_multi(nullptr, "t", folder, names), rc[i]) << i;
        // Two paths are a case for the multiple choice only, so the functions that return one path
        // are left out of that round.
        if (bad[i].paths.size() < 2) {
            EXPECT_EQ(getfileopenname(nullptr, "t", path, name), rc[i]) << i;
            EXPECT_EQ(getfilesavename(nullptr, "t", path, name), rc[i]) << i;
            EXPECT_EQ(getfolder(nullptr, "t", folder), rc[i]) << i;
        }
    }
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(folder, "kept");
    EXPECT_EQ(names, QStringList{"kept"});
    // The responder refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    set_file_dialog_responder({});
}

TEST(FileDialog, TheRealDialogOffersWhatWasAskedFor) {
    test_env env;
    // The file is really created, because the open modes of the Qt dialog accept only a name that
    // exists.
    const QString song = env.root() + "/晨曲.mp3";
    QFile f(song);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    struct seen_dialog {
        QString title;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
        QString dir;
    } seen;
    const auto answer_with = [&](const QString& choose) {
        // Queued before the blocking call, this runs once the dialog's own event loop has started
        // and the dialog is the active modal widget. The choice is copied, since the timer fires
        // after answer_with has returned and its parameter is gone.
        QTimer::singleShot(0, [&, choose] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            seen = {d->windowTitle(), d->nameFilters(), d->fileMode(), d->acceptMode(),
                    d->directory().absolutePath()};
            if (choose.isEmpty()) {
                d->reject();
            } else {
                d->selectFile(choose);
                // QFileDialog::accept is a protected slot, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(d, "accept");
            }
        });
    };

    QString path, name;
    answer_with(song);
    EXPECT_EQ(getfileopenname(nullptr, "选择歌曲", path, name, {},
                              "MP3 Files (*.mp3),*.mp3,WMA Files (*.wma),*.wma", env.root()),
              1);
    EXPECT_EQ(seen.title, "选择歌曲");
    EXPECT_EQ(seen.filters, (QStringList{"MP3 Files (*.mp3)", "WMA Files (*.wma)"}));
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.dir, QDir(env.root()).absolutePath());
    EXPECT_EQ(path, song);
    EXPECT_EQ(name, "晨曲.mp3");

    QString folder = "kept";
    QStringList names;
    // An empty choice makes the timer reject the dialog, which must come back as 0 with the folder
    // untouched.
    answer_with({});
    EXPECT_EQ(getfileopenname_multi(nullptr, "添加歌曲", folder, names, {}, "WAV(*.wav),*.wav", env.root()),
              0);
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(folder, "kept");

    answer_with({});
    EXPECT_EQ(getfolder(nullptr, "歌曲目录", folder, env.root()), 0);
    EXPECT_EQ(seen.mode, QFileDialog::Directory);

    // The chosen name has no extension, so the requested "wav" is added: "news" comes back as
    // "news.wav".
    answer_with(env.root() + "/news");
    EXPECT_EQ(getfilesavename(nullptr, "音频文件", path, name, "wav", "WAV(*.wav),*.wav", env.root()), 1);
    EXPECT_EQ(seen.accept, QFileDialog::AcceptSave);
    EXPECT_EQ(path, env.root() + "/news.wav");
}

}  // namespace
