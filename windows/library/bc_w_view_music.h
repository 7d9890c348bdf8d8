#pragma once
// A library song in a record window ("#1E#2" + key + "#3"): its name, class, volume and file. A chosen
// file is checked (and its extension mended) only when the song is saved, so a cancelled edit leaves
// every file and row as it was. Answers "T" after a save.
#include "foundation/pqx_w_dwview.h"

class pqx_o_cb;

class bc_w_view_music : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_music(QWidget* parent = nullptr);

    pqx_o_cb* cb_select;

    void on_open() override;
    void ue_save() override;
    Q_INVOKABLE void cb_select_clicked();

  private:
    // The file chosen in this window, not checked yet.
    QString chosen_;
};
