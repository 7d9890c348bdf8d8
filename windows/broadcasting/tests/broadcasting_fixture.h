#pragma once
// A private installation for the record windows: the real schema with its seed rows (background music
// 0 to 3), two voice schemes, two drafts, recorded message boxes, a fixed clock (Wednesday 6 March 2024,
// 09:30:20) and modal windows answered by the test in the order they open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>

#include "app/globals.h"
#include "app/password_form.h"
#include "app/schema.h"
#include "platform/runtime/modal.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class broadcasting_test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect());
        ASSERT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("pw"), password_form::fastest())));
        sql(
            QStringLiteral("insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(1, '中文女声', 1, 0, 100, 1);"
                           "insert into bc_t_vs (vsid, vsname, engineid, vsspeed, vsvolume, sysflag) values "
                           "(2, '中文激励女声', 1, 2, 100, 1);"
                           "insert into bc_t_draft (draftid, draftname, draftcontent) values (4, '早操通知', "
                           "'请同学们到操场集合');"
                           "insert into bc_t_draft (draftid, draftname, draftcontent) values (9, '放学', "
                           "'放学了，注意安全')"));
        gs_syspath = env.data_folder();
        gs_sysname = QStringLiteral("校园广播");
        gb_right5 = gb_right6 = gb_right7 = gb_right8 = true;
        set_modal_hook([this](QWidget* w) {
            opened << w->windowTitle();
            if (handlers.empty()) {
                ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            auto handler = std::move(handlers.front());
            handlers.pop_front();
            QApplication::setActiveWindow(w);
            handler(w);
            if (w->isVisible()) {
                left_open << w->windowTitle();
                w->hide();
                close_with_return(w, QStringLiteral("(left open)"));
            }
        });
    }
    void TearDown() override { set_modal_hook({}); }

    // Opens `window` modally with `parm`; `inside` acts in it. A window still open afterwards is closed
    // without its question and recorded in left_open.
    template <typename W>
    QString open(W& window, const QString& parm, std::function<void(W&)> inside) {
        handlers.push_front([&window, inside](QWidget*) { inside(window); });
        return open_with_parm(&window, parm);
    }

    static void sql(const QString& script) {
        ASSERT_TRUE(test_env::run_script(sqlca(), script)) << sqlca().sqlerrtext.toStdString();
    }
    static QVariant db_value(const QString& query) {
        QSqlQuery q(sqlca().database());
        if (!q.exec(query) || !q.next())
            return QVariant();
        return q.value(0);
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = env.root() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Replaces an edit's text as the keyboard would, Chinese included; an empty text deletes it.
    static void type_over(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keySequence(edit, QKeySequence::SelectAll);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
        QApplication::processEvents();
    }

    test_env env;
    message_box_recorder boxes;
    fixed_clock clock{QDateTime(QDate(2024, 3, 6), QTime(9, 30, 20))};
    // Modal windows opened inside the window under test, answered in order.
    std::deque<std::function<void(QWidget*)>> handlers;
    QStringList opened;
    QStringList left_open;
};
