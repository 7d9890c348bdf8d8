/*
 * Lets a copy of the program find and raise a window held by another copy, over one local socket
 * per property name. setprop() hangs a window_mark on the widget, and set_value() opens the socket
 * the first time the value is non-zero. From another copy, activate_marked_window() connects and
 * sends one request line; answer() writes the value back and then raises the window. The marks of
 * this process are also kept in one list, which the constructor and destructor maintain, so a
 * window of its own is raised without using a socket.
 */
#include "platform/shell/window_mark.h"

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <QWidget>

#include "platform/shell/instance_folder.h"
#include "platform/shell/window_activation.h"

namespace {

// Both ends compare or send exactly these bytes; the line feed is what tells answer() that the
// request is complete.
const QByteArray activate_request = QByteArrayLiteral("activate\n");

// Holds plain pointers and owns none of them: each mark belongs to its widget and takes itself out
// when destroyed.
QList<window_mark*>& marks() {
    static QList<window_mark*> all;
    return all;
}

// lstat does not follow links, so a symbolic link to a socket does not count as one, and neither
// does a path that does not exist.
bool is_socket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A socket file left by a copy that ended without closing it accepts no connection.
bool answers(const QString& path) {
    // Blocks for at most half a second.
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool live = probe.waitForConnected(500);
    probe.abort();
    return live;
}

}  // namespace

window_mark::window_mark(QWidget* window, const QString& name)
    : QObject(window), window_(window), name_(name) {
    marks().append(this);
}

window_mark::~window_mark() {
    marks().removeOne(this);
}

QString window_mark::socket_path(const QString& name) {
    return socket_path(name, instance_folder());
}

// Percent-encoding keeps the name a single file name: "a/b" becomes "a%2Fb" and adds no folder
// level. Its output is plain ASCII, so reading it as Latin-1 loses nothing. Without a folder the
// path is empty.
QString window_mark::socket_path(const QString& name, const QString& folder) {
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

window_mark* window_mark::of(const QWidget* window, const QString& name) {
    for (window_mark* m : marks())
        if (m->window_ == window && m->name_ == name)
            return m;
    return nullptr;
}

window_mark* window_mark::marking(const QString& name) {
    for (window_mark* m : marks())
        if (m->name_ == name && m->value_ != 0)
            return m;
    return nullptr;
}

// Zero closes the server, which gives the name up, but keeps the mark itself. Going from one
// non-zero value to another reuses the open server. The value is stored only once listening has
// succeeded, so a failure leaves the old one in place.
bool window_mark::set_value(quint32 value) {
    if (value == 0) {
        delete server_;
        server_ = nullptr;
        value_ = 0;
        return true;
    }
    if (!server_ && !listen())
        return false;
    value_ = value;
    return true;
}

bool window_mark::listen() {
    // Two windows of this process under one name: the first one marked keeps the socket.
    if (window_mark* other = marking(name_); other && other != this)
        return false;
    const QString path = socket_path(name_);
    // No socket options: with them the server is bound elsewhere and renamed into place, which would
    // take the name from a running copy. The instance folder is the user's own already.
    auto* server = new QLocalServer(this);
    if (!server->listen(path)) {
        // The order of these tests matters. A path that is not a socket is left alone, and a
        // socket that still answers belongs to a running copy and keeps the name. Only after both
        // tests is the file removed and listening tried once more.
        if (!is_socket(path) || answers(path) || !QLocalServer::removeServer(path) || !server->listen(path)) {
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, &window_mark::accept);
    server_ = server;
    return true;
}

void window_mark::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The socket outlives this call and deletes itself once the connection has ended.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        // The request may have arrived before readyRead was connected, and then no further signal
        // would announce it. If the line is still incomplete, this call does nothing and readyRead
        // tries again.
        answer(socket);
    }
}

void window_mark::answer(QLocalSocket* socket) {
    if (!socket->canReadLine())
        return;
    const bool activate = socket->readLine() == activate_request;
    if (activate) {
        // The reply goes out before the window is touched, so the waiting copy does not spend its
        // timeout on the window work. Any other request is disconnected without a reply.
        socket->write(QByteArray::number(value_) + '\n');
        socket->flush();
    }
    socket->disconnectFromServer();
    if (activate && value_ != 0) {
        bring_to_front();
        emit activated();
    }
}

void window_mark::bring_to_front() {
    showwindowasync(window_, sw_restore);
    setforegroundwindow(window_);
    openicon(window_);
    bringwindowtotop(window_);
}

// A mark made by this call is deleted again if the name is taken, while one that was there before
// stays with its old value. Setting 0 succeeds without a socket, and getprop() then answers 0, as
// for a missing property.
quint32 setprop(QWidget* hwnd, const QString& lpstring, quint32 hdata) {
    if (!hwnd)
        return 0;
    window_mark* mark = window_mark::of(hwnd, lpstring);
    const bool made = !mark;
    if (made)
        mark = new window_mark(hwnd, lpstring);
    if (mark->set_value(hdata))
        return 1;
    if (made)
        delete mark;
    return 0;
}

quint32 getprop(QWidget* hwnd, const QString& lpstring) {
    const window_mark* mark = window_mark::of(hwnd, lpstring);
    return mark ? mark->value() : 0;
}

quint32 removeprop(QWidget* hwnd, const QString& lpstring) {
    window_mark* mark = window_mark::of(hwnd, lpstring);
    if (!mark)
        return 0;
    // Read before the delete, which also destroys the server as the mark's child and so frees the
    // name.
    const quint32 value = mark->value();
    delete mark;
    return value;
}

quint32 activate_marked_window(const QString& name, int timeout_ms) {
    return activate_marked_window(name, timeout_ms, instance_folder());
}

quint32 activate_marked_window(const QString& name, int timeout_ms, const QString& folder) {
    // A window of this process is raised directly; neither the folder nor the timeout matters
    // then.
    if (window_mark* own = window_mark::marking(name)) {
        own->bring_to_front();
        return own->value();
    }
    const QString path = window_mark::socket_path(name, folder);
    if (path.isEmpty())
        return 0;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeout_ms))
        return 0;
    socket.write(activate_request);
    // The time for the reply starts after the connection is made, so with 1000 ms the whole call
    // can take about two seconds.
    const QDeadlineTimer deadline(timeout_ms);
    QByteArray reply;
    while (!reply.contains('\n')) {
        reply += socket.readAll();
        if (reply.contains('\n') || socket.state() != QLocalSocket::ConnectedState)
            break;
        // The wait also fails when the other end closes, which it does right after replying, so
        // what arrived by then is still collected.
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            reply += socket.readAll();
            break;
        }
    }
    // "42\n" gives 42; an empty reply or one that is not a number gives 0.
    bool ok = false;
    const quint32 value = reply.trimmed().toUInt(&ok);
    return ok ? value : 0;
}
