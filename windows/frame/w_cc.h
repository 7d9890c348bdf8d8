#pragma once
// The vendor's contact card as a picture without a title bar: a click turns it over, a click on the back
// closes it. Sized to the front picture; its design size when that picture is missing, so it can still
// be clicked away. A modeless pop-up.
#include <QWidget>

class bc_o_picture;

class w_cc : public QWidget {
    Q_OBJECT
  public:
    explicit w_cc(QWidget* parent = nullptr);

    bc_o_picture* p_cc;

    Q_INVOKABLE void on_open();
    Q_INVOKABLE void p_cc_clicked();

    static inline const QString front = QStringLiteral("res\\关注我们_正面.jpg");
    static inline const QString back = QStringLiteral("res\\关注我们_反面.jpg");
};
