#pragma once
// A picture of the main window and its pages: an image file shown at its natural size or scaled to the
// control, optionally with a hand cursor; a left click raises clicked.
#include <QLabel>

class bc_o_picture : public QLabel {
    Q_OBJECT
  public:
    explicit bc_o_picture(QWidget* parent = nullptr);

    // The file shown; a name without a folder is found in the data folder. A missing file shows nothing.
    QString picturename() const { return picturename_; }
    void set_picturename(const QString& file);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QString picturename_;
};
