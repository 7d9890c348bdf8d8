#pragma once
// The background-music record window: one entry of bc_t_bm, new, edited or viewed. Its file button
// copies the chosen sound file into the data folder's Music folder, where the entry finds it by its
// bare name; a different file already there under that name is never replaced.
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_dwview.h"

class bc_w_view_bmmusic : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_bmmusic(QWidget* parent = nullptr);

    pqx_o_cb* cb_select;

    void ue_new() override;
    void ue_view() override;
    // The volume and file checks, then the record window's save.
    void ue_save() override;

    Q_INVOKABLE void cb_select_clicked();
};
