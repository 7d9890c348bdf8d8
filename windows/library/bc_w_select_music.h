#pragma once
// The song picker: ticked library songs that the target list doesn't hold yet (by path) are appended to
// it; the target's ue_update then saves it (or declares it is saved later with its window). Modal,
// opened with the target list as its object parameter; answers "T" once an add has run, however it
// closes.
#include <QPointer>

#include "foundation/pqx_w_master.h"

class QGroupBox;
class pqx_o_cb;
class pqx_o_dw;

class bc_w_select_music : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_select_music(QWidget* parent = nullptr);

    QPointer<pqx_o_dw> iuo_dw;
    bool ib_edit = false;

    QGroupBox* gb_1;
    pqx_o_dw* dw_1;
    QGroupBox* gb_2;
    pqx_o_dw* dw_2;
    pqx_o_cb* cb_selectall;
    pqx_o_cb* cb_unselectall;
    pqx_o_cb* cb_music_find;
    pqx_o_cb* cb_add;
    pqx_o_cb* cb_close;

    void on_open() override;
    Q_INVOKABLE void cb_add_clicked();

  private:
    void tick_all(int flag);
};
