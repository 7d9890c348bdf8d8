#include "windows/library/tests/library_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QWidget>

#include "app/globals.h"
#include "app/schema.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"

library_fixture::library_fixture() {
    gs_syspath = env.data_folder();
    gs_sysname = QStringLiteral("Vexlo播音专家");
    runtime_paths::set_data_folder(env.data_folder());
    EXPECT_TRUE(env.connect());
    EXPECT_TRUE(schema::create(sqlca()) && sqlca().commit()) << sqlca().sqlerrtext.toStdString();
    // A window no test expects fails the test instead of waiting for a user.
    set_modal_hook([](QWidget* w) {
        ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
        close_with_return(w, QString());
    });
}

library_fixture::~library_fixture() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    set_modal_hook({});
    gs_syspath.clear();
}

void library_fixture::sql(const QString& script) {
    ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
}

QVariant library_fixture::value(const QString& select) {
    QSqlQuery q(sqlca().database());
    if (!q.exec(select) || !q.next())
        return QVariant();
    return q.value(0);
}

void library_fixture::refuse(const QString& verb, const QString& table) {
    ASSERT_TRUE(sqlca().execute(
        QStringLiteral(
            "create trigger refuse_%1_%2 before %1 on %2 begin select raise(abort, 'refused'); end")
            .arg(verb, table)))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
}

QString library_fixture::file(const QString& relative, const QByteArray& bytes) {
    const QString path = env.data_folder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}
