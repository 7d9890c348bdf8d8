#pragma once
// A music class in a record window: "#1N#2" makes one with the next free key (its order starts equal
// to the key), "#1E#2" + key + "#3" edits its name and order. Answers "T" after a save.
#include "foundation/pqx_w_dwview.h"

class bc_w_view_musicclass : public pqx_w_dwview {
    Q_OBJECT
  public:
    explicit bc_w_view_musicclass(QWidget* parent = nullptr);

    void ue_new() override;
    void ue_save() override;
};
