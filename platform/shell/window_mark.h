#pragma once
// Window properties of the program's windows. A property with a non-zero value also marks its window
// for the other copies of the program: a local socket named after the property, in the user's instance
// folder. A copy that asks there is answered the value, and the marked window comes to the front.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

class window_mark : public QObject {
    Q_OBJECT
  public:
    // The mark lives as a child of its window and goes with it.
    window_mark(QWidget* window, const QString& name);
    ~window_mark() override;

    const QString& name() const { return name_; }
    quint32 value() const { return value_; }
    QWidget* window() const { return window_; }
    // False (and the value unchanged) when another running copy already marks a window with this name.
    bool set_value(quint32 value);
    // Restores the window, raises it and gives it the focus.
    void bring_to_front();

    static window_mark* of(const QWidget* window, const QString& name);
    // This process's window marked with a non-zero value under `name`, if any.
    static window_mark* marking(const QString& name);
    static QString socket_path(const QString& name);
    // The same in `folder`, the instance folder of another copy.
    static QString socket_path(const QString& name, const QString& folder);

  signals:
    // A copy asked for the marked window and it was brought to the front.
    void activated();

  private:
    bool listen();
    void accept();
    void answer(QLocalSocket* socket);

    QWidget* window_;
    QString name_;
    quint32 value_ = 0;
    QLocalServer* server_ = nullptr;
};

// Non-zero on success; 0 for a null window or when another copy marks a window under that name.
quint32 setprop(QWidget* hwnd, const QString& lpstring, quint32 hdata);
// The value stored, 0 when the window has no such property.
quint32 getprop(QWidget* hwnd, const QString& lpstring);
// Removes the property and answers the value it held (0 when there was none).
quint32 removeprop(QWidget* hwnd, const QString& lpstring);

// Asks the copy whose window is marked under `name` (this process's own included) to bring that window
// to the front, and answers the mark's value; 0 when no copy marks a window under that name or none
// answers within `timeout_ms`. Other copies are looked for in this copy's instance folder, or in
// `folder` where one gives it.
quint32 activate_marked_window(const QString& name, int timeout_ms);
quint32 activate_marked_window(const QString& name, int timeout_ms, const QString& folder);
