#pragma once
// The song finder: moves another window's song list to one song after the other whose name holds (or,
// ticked, equals) the typed text. Modeless, one per owner; it searches the list it was opened on and
// closes with its owner or that list.
#include <QPointer>

#include "foundation/pqx_w_master.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class pqx_o_cb;
class pqx_o_dw;
class pqx_o_sle;

class bc_w_findmusic : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_findmusic(QWidget* parent = nullptr);

    // Opens the owner's finder on `list`, or brings the open one to the front.
    static bc_w_findmusic* open_on(QWidget* owner, pqx_o_dw* list);

    QLabel* st_1;
    pqx_o_sle* sle_name;
    QCheckBox* cbx_all;
    pqx_o_cb* cb_ok;
    pqx_o_cb* cb_cancel;
    QGroupBox* gb_1;

    // Where the next search begins, and whether this search has found a row yet.
    long il_row = 1;
    bool ib_find = false;
    QPointer<pqx_o_dw> iuo_dw;

    void on_open() override;
    // The list expression for the typed name; empty when no name is typed.
    QString wf_getcondition() const;
    Q_INVOKABLE void cb_ok_clicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void reset();
};
