#pragma once
// A list of the main window whose load belongs to whoever owns it (an engine or a page): the owner sets
// the DataWindow object and retrieve_body, and every ue_retrieve runs that body after the ancestor's.
#include <functional>

#include "foundation/pqx_o_dw.h"

class bc_o_dw : public pqx_o_dw {
    Q_OBJECT
  public:
    explicit bc_o_dw(QWidget* parent = nullptr);

    // None leaves ue_retrieve without effect.
    std::function<void()> retrieve_body;

    void ue_retrieve() override;
};
