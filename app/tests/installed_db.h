#pragma once
// A test environment with the installed schema and seed rows on sqlca, the data folder in "SYSPath",
// and the start-up globals back at their initial values.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/installation.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "platform/runtime/registry_store.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

struct installed_db {
    test_env env;

    installed_db() {
        gs_syspath.clear();
        gs_sysname = QStringLiteral("测试");
        gs_errorlog.clear();
        gs_userid.clear();
        gs_regchnname.clear();
        gs_regengname.clear();
        is_appname.clear();
        EXPECT_EQ(registryset(installation::syspath_key, QStringLiteral("SYSPath"), env.data_folder()), 1);
        EXPECT_TRUE(env.connect());
        EXPECT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
    }

    // Runs statements on sqlca and commits.
    void run(const QString& script) {
        ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
    }

    QString text(const QString& sql) {
        QString value;
        EXPECT_TRUE(sqlca().select_into(sql, {}, {value})) << sqlca().sqlerrtext.toStdString();
        return value;
    }
};
