// The start-up without the data source. A binary of its own: the ODBC driver manager keeps what it
// read of the ini files for a while, so a process that has connected before would still find it.
#include <gtest/gtest.h>

#include <QFile>

#include "app/installation.h"
#include "app/nvo_dbconnect.h"
#include "platform/runtime/registry_store.h"
#include "platform/testkit/test_env.h"

TEST(of_connectdb, without_the_data_source_says_so_with_the_drivers_text) {
    test_env env;
    ASSERT_EQ(registryset(installation::syspath_key, QStringLiteral("SYSPath"), env.data_folder()), 1);
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.close();
    message_box_recorder boxes;

    EXPECT_FALSE(guo_dbconnect.of_connectdb());
    ASSERT_EQ(boxes.calls.size(), 1u);
    const QString prefix = QStringLiteral("数据库连接失败,请检查DSN是否存在Tolvanedata，错误信息:");
    EXPECT_TRUE(boxes.last().text.startsWith(prefix)) << boxes.last().text.toStdString();
    EXPECT_GT(boxes.last().text.size(), prefix.size());
    EXPECT_EQ(boxes.last().icon, mb_icon::stopsign);
}
