#pragma once
// A one-row picker: one number column that shows a record's name from a drop-down list filled from the
// database and holds the record's id. After each refresh it holds its default id.
#include "foundation/pqx_o_dw.h"

class bc_o_ddlb : public pqx_o_dw {
    Q_OBJECT
  public:
    // Reloads the drop-down list and sets the default id; "取子窗口失败!" when the list can't be reached.
    Q_INVOKABLE void of_refresh();

    void constructor() override;

  protected:
    // Sizes in layout units.
    bc_o_ddlb(QWidget* parent, const dw_object& object, const QString& column, int default_id, int width,
              int height);
    // The id held in row 1, taking over a choice still being edited; 0 without a row, null when empty.
    nlong of_getid();

  private:
    QString column_;
    int default_id_;
};
