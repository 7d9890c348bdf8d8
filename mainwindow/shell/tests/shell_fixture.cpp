/*
 * Builds and takes down the process-wide state that the window tests run against. The constructor
 * clears the globals, points the paths at the private data folder, connects, installs the schema
 * and then replaces the desktop hooks with ones that read or record into this object. The
 * destructor undoes this while the members are still alive, because those hooks hold this. The
 * helpers work on the same sqlca() connection as the tested code and commit what they write.
 */
#include "mainwindow/shell/tests/shell_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/internet_service.h"
#include "platform/shell/popup_menu.h"
#include "platform/shell/tray_icon.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"

namespace {

// The globals outlive a single test, so this runs at both ends of the fixture: a login or a right
// set by one test must not reach the next.
void reset_globals() {
    gs_syspath.clear();
    gs_sysname = QStringLiteral("Vexlo播音专家");
    gs_userid.clear();
    gs_username.clear();
    gb_login = false;
    for (bool* r : {&gb_right1, &gb_right2, &gb_right3, &gb_right4, &gb_right5, &gb_right6, &gb_right7,
                    &gb_right8, &gb_right9})
        *r = false;
    gb_autotray = false;
    gs_regchnname.clear();
    for (QString* s :
         {&is_appname, &is_company, &is_address, &is_call, &is_http, &is_myname, &gs_http, &ls_httpxz})
        s->clear();
}

}  // namespace

shell_fixture::shell_fixture() : clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0))) {
    reset_globals();
    // Has to follow reset_globals(), which clears gs_syspath.
    gs_syspath = env.data_folder();
    runtime_paths::set_data_folder(env.data_folder());
    // EXPECT rather than ASSERT: the ASSERT macros return from the function, which a constructor
    // does not permit.
    EXPECT_TRUE(env.connect());
    EXPECT_TRUE(schema::install(sqlca(), hashed(QStringLiteral("admin"))));
    // The lambda reads the member when it is called, so a test may change tray halfway through.
    // The menu choice below works the same way.
    set_tray_probe([this] { return tray; });
    set_connection_probe([](quint32&) { return false; });
    set_url_opener([this](const QUrl& url) {
        browser_urls << url;
        return true;
    });
    set_popup_menu_responder([this](const popup_menu&, const QPoint&) { return menu_choice; });
    web_view::set_engine_factory([](QWidget*) { return nullptr; });
    set_modal_hook([this](QWidget* w) {
        opened_windows << QString::fromLatin1(w->metaObject()->className());
        if (modal_handlers.empty()) {
            close_with_return(w, QString());
            return;
        }
        // Taken off the queue before it runs: a handler may open another modal window, which
        // enters this hook again and must find the next handler at the front.
        auto handler = std::move(modal_handlers.front());
        modal_handlers.pop_front();
        handler(w);
        // A handler that leaves its window open, such as an empty one, counts as a cancel.
        if (w->isVisible())
            close_with_return(w, QString());
    });
}

shell_fixture::~shell_fixture() {
    // Objects given to deleteLater() are destroyed now, while the hooks and the database still
    // exist. These events need asking for by type, since no event loop is there to deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    set_modal_hook({});
    set_popup_menu_responder({});
    set_url_opener({});
    set_connection_probe({});
    set_tray_probe({});
    web_view::set_engine_factory({});
    reset_globals();
}

void shell_fixture::sql(const QString& script) {
    ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
}

void shell_fixture::refuse_updates(const QString& table) {
    // For bc_t_user the trigger is named refuse_bc_t_user. It fires per row, so an update that
    // matches no row still succeeds.
    ASSERT_TRUE(sqlca().execute(QStringLiteral("create trigger refuse_%1 before update on %1 begin select "
                                               "raise(abort, 'refused'); end")
                                    .arg(table)))
        << sqlca().sqlerrtext.toStdString();
    // Committed, because the tested code rolls back after the refusal and would otherwise take the
    // trigger away with it.
    sqlca().commit();
}

void shell_fixture::add_user(const QString& userid, const QString& username, const QString& password,
                             const QString& rights) {
    // The statement has twelve placeholders: these three values and nine flags, so rights must
    // have exactly nine characters. "110000000" sets right1 and right2 to 1 and the rest to 0.
    QVariantList values{userid, username, hashed(password)};
    for (QChar c : rights)
        values << (c == QLatin1Char('1') ? 1 : 0);
    ASSERT_TRUE(
        sqlca().execute(QStringLiteral("insert into bc_t_user (userid, username, userpassword, right1, "
                                       "right2, right3, right4, right5, right6, right7, right8, right9) "
                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        values))
        << sqlca().sqlerrtext.toStdString();
    sqlca().commit();
}

QString shell_fixture::stored_password(qint32 autoid) {
    QString stored;
    sqlca().select_into(QStringLiteral("select userpassword from bc_t_user where autoid = ?"), {autoid},
                        {stored});
    return stored;
}

QString shell_fixture::parm(qint32 parmid) {
    QString value;
    sqlca().select_into(QStringLiteral("select parmvalue from bc_t_parm where parmid = ?"), {parmid},
                        {value});
    return value;
}

QString shell_fixture::hashed(const QString& password) {
    // Static, so it lasts across fixtures: each constructor asks for the hash of "admin", but only
    // the first one computes it.
    static QHash<QString, QString> made;
    auto it = made.find(password);
    if (it == made.end())
        it = made.insert(password, password_form::hash(password, password_form::fastest()));
    return it.value();
}
