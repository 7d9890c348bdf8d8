#pragma once
// The translation window: the local page <data>/Translate/Index.html under a hint line. Modeless and
// single: opening it again while it is open brings the open one to the front.
#include "foundation/pqx_w_master.h"

class QLabel;
class web_view;

class bc_w_translate : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_translate(QWidget* parent = nullptr);

    // Opens the window beside `opener`, owned by the main window when there is one (so it outlives the
    // record window that opened it), else by `opener`.
    static bc_w_translate* open(QWidget* opener);
    // Right of `other`, else left of it, below or above it, where the screen has room; else where it
    // covers least of it.
    void place_beside(const QWidget* other);

    QLabel* st_1;
    web_view* ole_ie;

    void on_open() override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
};
