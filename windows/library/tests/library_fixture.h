#pragma once
// A private installation for the library windows' tests: a data folder, the real tables, recorded
// message boxes and a test-only answer for every window and dialog.
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "platform/testkit/test_env.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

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

    test_env env;
    message_box_recorder boxes;
};
