#pragma once
// A picture of the main window and its pages: an image file scaled to the control, optionally with a
// hand cursor.
#include "mainwindow/shell/bc_o_label.h"

class bc_o_picture : public bc_o_label {
    Q_OBJECT
  public:
    explicit bc_o_picture(QWidget* parent = nullptr);

    // The file shown; a name without a folder is found in the data folder. A missing file shows nothing.
    QString picturename() const { return picturename_; }
    void set_picturename(const QString& file);

  private:
    QString picturename_;
};
