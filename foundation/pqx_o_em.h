#pragma once
// Edit-mask ancestor: a number or time-of-day edit with an optional spin control. Enter moves on as
// Tab does, gaining the focus selects the whole text.
//
// Masks: number masks of '#' and '0' digit places with an optional '.' and decimal places
// ("###########.00", "###"); time masks "hh:mm" and "hh:mm:ss".
#include <QAbstractSpinBox>

class pqx_o_em : public QAbstractSpinBox {
    Q_OBJECT
  public:
    explicit pqx_o_em(QWidget* parent = nullptr);

    bool ib_autoselect = true;
    bool ib_entertab = true;

    void setmask(const QString& mask);
    QString mask() const { return mask_; }
    // Spin buttons and the Up/Down keys step the value by `increment` within [min, max]
    // (minutes, or hours with the caret in the hours, for a time mask).
    void setspin(bool on, double min = 0, double max = 0, double increment = 1);

    // text() reads the edit's text.
    void settext(const QString& text);

    Q_INVOKABLE virtual long getfocus();
    // key is a virtual-key code (13 Enter), keyflags 1 Shift + 2 Ctrl; 1 when the edit acted on it.
    Q_INVOKABLE virtual long ue_keydown(int key, uint keyflags);
    // The user changed the text.
    Q_INVOKABLE virtual long enchange();
    Q_INVOKABLE virtual long ue_enchange();
    Q_INVOKABLE virtual long ue_resize(uint sizetype, int newwidth, int newheight);

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QString mask_;
    bool time_ = false;
    int integer_places_ = 0;
    int decimal_places_ = 0;
    bool spin_ = false;
    double min_ = 0, max_ = 0, increment_ = 1;
};
