#pragma once
// A search edit bound to a list: while the user types, filter mode ("F") shows only the rows whose
// text column contains the typed text, find mode ("S") makes the first such row current. The text is
// matched literally. The arrow and page keys move the list's current row.
//
// The owner sets is_column (and is_mode) and calls of_setdw each time it has loaded the list.
#include <QPointer>

#include "foundation/pqx_o_sle.h"

class pqx_o_dw;

class pqx_o_slefind : public pqx_o_sle {
    Q_OBJECT
  public:
    explicit pqx_o_slefind(QWidget* parent = nullptr);

    // The list's column searched; a character column.
    QString is_column;
    // "F" filter, "S" find, compared in upper case; anything else searches nothing.
    QString is_mode = QStringLiteral("F");
    // Bound to a list and a usable column.
    bool ib_init = false;
    QPointer<pqx_o_dw> idw_search;

    // Binds the list; a column that isn't a character column (or that the list lacks) is dropped and
    // leaves the edit unbound.
    void of_setdw(pqx_o_dw* adw_search);

    long ue_enchange() override;
    long ue_keydown(int key, uint keyflags) override;

  private:
    bool bound() const { return ib_init && idw_search; }
};
