#pragma once
// A private installation for the library windows' tests: a data folder, the real tables, recorded
// message boxes and a test-only answer for every window and dialog.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

#include "platform/runtime/file_dialog.h"

#include "platform/testkit/test_env.h"

class library_fixture : public ::testing::Test {
  protected:
    library_fixture();
    ~library_fixture() override;

    // Runs statements and commits; fails the test when one fails.
    void sql(const QString& script);
    // The first column of the first row, null when there is none.
    QVariant value(const QString& select);
    // Every later statement of `verb` ("update", "delete", "insert") on the table fails.
    void refuse(const QString& verb, const QString& table);
    // A file of the data folder's tree with these bytes; answers its full path.
    QString file(const QString& relative, const QByteArray& bytes = QByteArray());

    // A class row, and a song row of bc_t_music; answers the song's musicid.
    void add_class(qint32 id, const QString& name, qint32 order);
    qint32 add_song(const QString& name, qint32 order, qint32 classid, const QString& path = QString(),
                    qint32 volume = 100);
    // The stored songs' names by classid, then musicorder.
    QStringList stored_songs(const QString& where = QStringLiteral("1 = 1"));
    // Runs what the windows posted.
    static void flush();

    // Acts in each modal window as it opens, in order; a window without a handler left is closed with "".
    std::deque<std::function<void(QWidget*)>> modal_handlers;
    QStringList opened_windows;
    // Answers of the file dialogs, in order; none left cancels.
    std::deque<file_dialog_answer> dialog_answers;
    std::vector<file_dialog_request> dialogs;
    // The text of the pop-up menu item to choose ("" dismisses) and the items offered last.
    QString menu_choice;
    QStringList menu_items;

    test_env env;
    message_box_recorder boxes;
};
