#pragma once
// The voice-scheme record window: one scheme of bc_t_vs, new, edited or viewed. Choosing the engine
// sets the volume that suits it; in view mode it has the edit button.
#include "foundation/pqx_o_cb.h"
#include "foundation/pqx_w_dwview.h"

class bc_w_view_vs : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_vs(QWidget* parent = nullptr);

    pqx_o_cb* cb_edittask;

    void ue_new() override;
    void ue_view() override;
    // dw_1's itemchanged after the record window's: a new engine brings its volume.
    void itemchanged(long row, const QString& column, const QString& data);

    Q_INVOKABLE void cb_edittask_clicked();
};
