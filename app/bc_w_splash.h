#pragma once
// The start-up splash: the display name, the version label and a line that the program is starting,
// top-most and without a frame. An unbranded installation plays "logo.wav" as it opens. It stays open
// until the main window's first timer tick closes it, and deletes itself when closed.
#include "foundation/pqx_w_master.h"

class QLabel;

class bc_w_splash : public pqx_w_master {
    Q_OBJECT
  public:
    explicit bc_w_splash(QWidget* parent = nullptr);
    ~bc_w_splash() override;

    // The splash window while it is open (the global of its name), else nullptr.
    static bc_w_splash* current();

    void on_open() override;

    QLabel* p_logo;
    QLabel* st_name;
    QLabel* st_version;
    QLabel* st_msg;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
