/*
 * Sets up a fresh database and data folder for each test and answers the windows, file dialogs and
 * pop-up menus that would otherwise wait for a user. The constructor creates the tables and
 * installs three hooks that record what was asked and take the next prepared answer. The other
 * methods fill and read the tables directly, so a test can compare what a window shows with what
 * is stored. The destructor removes the hooks again, since they point at this fixture.
 */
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
#include "platform/shell/popup_menu.h"
#include "platform/sql/transaction.h"

library_fixture::library_fixture() {
    gs_syspath = env.data_folder();
    gs_sysname = QStringLiteral("Vexlo播音专家");
    runtime_paths::set_data_folder(env.data_folder());
    EXPECT_TRUE(env.connect());
    EXPECT_TRUE(schema::create(sqlca()) && sqlca().commit()) << sqlca().sqlerrtext.toStdString();
    set_modal_hook([this](QWidget* w) {
        opened_windows << QString::fromLatin1(w->metaObject()->className());
        if (modal_handlers.empty()) {
            close_with_return(w, QString());
            return;
        }
        // Taken off the queue before it runs, so that a window opened from inside the handler gets
        // the next one. The window is still looked at afterwards, so a handler may close it but
        // not destroy it.
        auto handler = std::move(modal_handlers.front());
        modal_handlers.pop_front();
        handler(w);
        if (w->isVisible())
            close_with_return(w, QString());
    });
    set_file_dialog_responder([this](const file_dialog_request& r) {
        dialogs.push_back(r);
        if (dialog_answers.empty())
            return file_dialog_answer{};
        file_dialog_answer a = dialog_answers.front();
        dialog_answers.pop_front();
        return a;
    });
    set_popup_menu_responder([this](const popup_menu& m, const QPoint&) {
        menu_items.clear();
        // 0 stays when no item has the chosen text. Unlike the queued answers, menu_choice is not
        // used up and holds for later menus too.
        qint32 chosen = 0;
        for (const popup_menu_item& i : m.items) {
            menu_items << i.text;
            if (i.text == menu_choice)
                chosen = i.id;
        }
        return chosen;
    });
}

void library_fixture::add_class(qint32 id, const QString& name, qint32 order) {
    ASSERT_TRUE(sqlca().execute(
        QStringLiteral("insert into bc_t_musicclass (classid, classname, classorder) values (?, ?, ?)"),
        {id, name, order}))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
}

qint32 library_fixture::add_song(const QString& name, qint32 order, qint32 classid, const QString& path,
                                 qint32 volume) {
    EXPECT_TRUE(sqlca().execute(
        QStringLiteral("insert into bc_t_music (musicname, musicorder, musicpath, "
                       "playvolume, classid) values (?, ?, ?, ?, ?)"),
        {name, order, path.isEmpty() ? QStringLiteral("/songs/") + name : path, volume, classid}))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
    // Takes the highest musicid to be the new row's. An empty path was stored as "/songs/" and the
    // name, so song A gets /songs/A.
    return value(QStringLiteral("select max(musicid) from bc_t_music")).toInt();
}

// The condition goes into the statement as plain SQL text. A query that fails gives an empty list,
// just like one that finds nothing.
QStringList library_fixture::stored_songs(const QString& where) {
    QStringList names;
    QSqlQuery q(sqlca().database());
    if (q.exec(
            QStringLiteral("select musicname from bc_t_music where %1 order by classid, musicorder, musicid")
                .arg(where)))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

void library_fixture::flush() {
    // Handling an event may ask for a deletion, and a deletion may post new events, so the pair is
    // repeated; a chain longer than five rounds is left over.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

library_fixture::~library_fixture() {
    // A derived fixture's members are gone by now; deletions they left pending run while the hooks
    // are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    set_modal_hook({});
    set_file_dialog_responder({});
    set_popup_menu_responder({});
    gs_syspath.clear();
}

void library_fixture::sql(const QString& script) {
    ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
}

QVariant library_fixture::value(const QString& select) {
    QSqlQuery q(sqlca().database());
    // A failed query and an empty result both come back as null, which toInt() turns into 0.
    if (!q.exec(select) || !q.next())
        return QVariant();
    return q.value(0);
}

void library_fixture::refuse(const QString& verb, const QString& table) {
    // The trigger fires for each row, so a statement that touches no row still succeeds. Its name
    // is built from verb and table, so the same pair can't be refused twice in one database.
    ASSERT_TRUE(sqlca().execute(
        QStringLiteral(
            "create trigger refuse_%1_%2 before %1 on %2 begin select raise(abort, 'refused'); end")
            .arg(verb, table)))
        << sqlca().sqlerrtext.toStdString();
    // Committed at once, so that a rollback after the refused statement doesn't take the trigger
    // away.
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
