#pragma once
// A picture of the main window and its pages: a picture scaled to the control, or the control sized to
// the picture, optionally with a hand cursor.
#include "mainwindow/shell/bc_o_label.h"

class bc_o_picture : public bc_o_label {
    Q_OBJECT
  public:
    explicit bc_o_picture(QWidget* parent = nullptr);

    // The picture shown, by the program's picture names (platform/runtime/pictures.h). A missing
    // picture shows nothing.
    QString picturename() const { return picturename_; }
    void set_picturename(const QString& name);

    // True: the control takes the picture's own size instead of scaling it.
    bool originalsize() const { return originalsize_; }
    void set_originalsize(bool original);

  private:
    void fit();

    QString picturename_;
    bool originalsize_ = false;
};
