#pragma once
// The database-error window: shows a result code and the driver's error text until the user closes it.
// Opened modally with "#1" + code + "#2" + text + "#3"; it answers nothing.
#include "foundation/pqx_w_master.h"
#include "platform/runtime/nullable.h"

class QPlainTextEdit;
class QLabel;
class QPushButton;
class pqx_o_cb;
class pqx_o_gb;
class pqx_o_st;

class pqx_w_dberror : public pqx_w_master {
    Q_OBJECT
  public:
    explicit pqx_w_dberror(QWidget* parent = nullptr);

    // The parameter string for a code and a text. A null part leaves only its own field empty, so a
    // missing text still shows the code.
    static QString parm_of(const nlong& code, const nstring& text);
    // Opens the window for that code and text and returns once the user has closed it; unattended, the
    // error goes to the error log and nothing waits.
    static void show_error(const nlong& code, const nstring& text);

    void on_open() override;

    pqx_o_cb* cb_continue;
    pqx_o_st* st_errcode;
    QPlainTextEdit* mle_errtext;
    QLabel* st_4;
    QPushButton* cb_cancel;
    QLabel* st_1;
    pqx_o_gb* gb_1;
};
