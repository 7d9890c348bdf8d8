#pragma once
// A private installation for the main window's tests: data folder, database with the real schema and
// its seed rows, recorded message boxes, a fixed clock, and a desktop whose notification area, network,
// browser and menus the test decides.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

#include "platform/testkit/test_env.h"

class QWidget;

class shell_fixture : public ::testing::Test {
  protected:
    shell_fixture();
    ~shell_fixture() override;

    // Runs statements and commits; fails the test when one fails.
    void sql(const QString& script);
    // Every later update of the table fails.
    void refuse_updates(const QString& table);
    // A user row with the rights given as nine characters of '0'/'1'; the password is stored hashed.
    void add_user(const QString& userid, const QString& username, const QString& password,
                  const QString& rights = QStringLiteral("111111111"));
    QString stored_password(qint32 autoid);
    QString parm(qint32 parmid);
    // The hash every test uses for a password: made at the lowest cost, once per password.
    static QString hashed(const QString& password);

    // Acts in each modal window as it opens, in order; a window without a handler left is cancelled.
    std::deque<std::function<void(QWidget*)>> modal_handlers;
    QStringList opened_windows;
    // The tray menu's choice: the id to answer (0 dismisses).
    qint32 menu_choice = 0;
    QList<QUrl> browser_urls;
    bool tray = true;

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock;
};
