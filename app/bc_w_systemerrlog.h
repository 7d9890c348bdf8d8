#pragma once
// The error pop-up: the error-log records written since it opened, newest last. Top-most, dragged by
// its body; opened with a record as its parameter (open_popup), it deletes itself when closed.
#include "foundation/pqx_w_master.h"

class QPlainTextEdit;
class pqx_o_cb;
class pqx_o_st;

class bc_w_systemerrlog : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_systemerrlog(QWidget* parent = nullptr);
    ~bc_w_systemerrlog() override;

    // The pop-up while it is open, else nullptr.
    static bc_w_systemerrlog* current();

    void on_open() override;
    // Adds a record below those shown and scrolls to it.
    void wf_addtext(const QString& as_text);

    pqx_o_st* st_title;
    QPlainTextEdit* mle_errlog;
    pqx_o_cb* cb_close;

  protected:
    void closeEvent(QCloseEvent* e) override;
};
