#include "bench/programkit/program_kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

#include "app/installation.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "mainwindow/shell/bc_w_main.h"
#include "platform/runtime/registry_store.h"
#include "platform/shell/connection_state.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"
#include "program/vexlo.h"

bool install_default(test_env& env) {
    const QDir source(QStringLiteral(TOLVANE_DATA_DIR));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = env.data_folder() + QLatin1Char('/') + source.relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    transaction setup;
    if (!env.connect(setup) ||
        !schema::install(setup, password_form::hash(QStringLiteral("admin"), password_form::fastest())) ||
        !test_env::run_script(
            setup, QStringLiteral("update bc_t_parm set parmvalue = 'Bench' where parmid in (3, 4)"))) {
        std::fprintf(stderr, "database set-up failed: %s\n", qPrintable(setup.sqlerrtext));
        return false;
    }
    setup.disconnect();
    registryset(installation::syspath_key, QStringLiteral("SYSPath"), env.data_folder());
    appear_online();
    return true;
}

void appear_online() {
    set_connection_probe([](quint32& flags) {
        flags = internet_connection_lan;
        return true;
    });
}

bc_w_main* open_main_window(vexlo& application) {
    if (!application.open() || !application.main_window()) {
        std::fprintf(stderr, "the start-up did not reach the main window\n");
        return nullptr;
    }
    bc_w_main* w = application.main_window();
    if (!QTest::qWaitForWindowExposed(w, 5000)) {
        std::fprintf(stderr, "the window was not shown\n");
        return nullptr;
    }
    return w;
}
