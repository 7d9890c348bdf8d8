#pragma once
// A private installation with the real schema, for checks over every window of the program; a window
// that opens another has it closed at once.
#include <gtest/gtest.h>

#include "app/password_form.h"
#include "app/schema.h"
#include "platform/runtime/modal.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/shell/connection_state.h"
#include "platform/shell/web_view.h"
#include "platform/sql/transaction.h"
#include "platform/testkit/test_env.h"

class every_window_test : public ::testing::Test {
  protected:
    every_window_test() {
        runtime_paths::set_data_folder(QString::fromUtf8(TOLVANE_DATA_DIR));
        EXPECT_TRUE(env.connect());
        EXPECT_TRUE(
            schema::install(sqlca(), password_form::hash(QStringLiteral("admin"), password_form::fastest())));
        set_connection_probe([](quint32&) { return false; });
        web_view::set_engine_factory([](QWidget*) { return nullptr; });
        set_modal_hook([](QWidget* w) { close_with_return(w, QString()); });
    }
    ~every_window_test() override {
        set_modal_hook({});
        web_view::set_engine_factory({});
        set_connection_probe({});
    }

    test_env env;
    message_box_recorder boxes;
};
