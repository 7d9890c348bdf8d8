/*
 * Exercises named properties that mark a window, and the lookup and activation of a window by that
 * name. A nonzero mark is backed by a socket file at window_mark::socket_path(name), so the tests
 * watch that file as well as the returned values. Other copies of the program are imitated inside
 * this process, by a socket file without a server or by a listening QLocalServer.
 */
#include "platform/shell/window_mark.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QWidget>
#include <cstring>

#include "platform/testkit/test_env.h"

namespace {

// A socket file whose server is gone, as a copy that crashed leaves it.
void leave_dead_socket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(address.sun_path, p.constData(), p.size());
    // Binding creates the socket file and closing the descriptor doesn't remove it, so the path
    // stays behind with nobody to answer a connection.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

}  // namespace

TEST(window_mark, a_property_is_stored_read_and_removed) {
    test_env env;
    QWidget w;
    const QString name = QStringLiteral("Broadcast");
    EXPECT_EQ(getprop(&w, name), 0u);
    EXPECT_NE(setprop(&w, name, 42), 0u);
    EXPECT_EQ(getprop(&w, name), 42u);
    EXPECT_EQ(getprop(&w, QStringLiteral("Other")), 0u);
    EXPECT_TRUE(QFile::exists(window_mark::socket_path(name)));
    // Removal hands back the stored value, 42, and takes the socket file away; a second removal
    // finds nothing and gives 0.
    EXPECT_EQ(removeprop(&w, name), 42u);
    EXPECT_EQ(getprop(&w, name), 0u);
    EXPECT_FALSE(QFile::exists(window_mark::socket_path(name)));
    EXPECT_EQ(removeprop(&w, name), 0u);
    EXPECT_EQ(setprop(nullptr, name, 1), 0u);
}

// Zero is also what getprop gives for a missing property, so storing it succeeds but creates no
// socket and leaves no window to activate.
TEST(window_mark, a_zero_value_marks_nothing) {
    test_env env;
    QWidget w;
    EXPECT_NE(setprop(&w, QStringLiteral("Broadcast"), 0), 0u);
    EXPECT_FALSE(QFile::exists(window_mark::socket_path(QStringLiteral("Broadcast"))));
    EXPECT_EQ(activate_marked_window(QStringLiteral("Broadcast"), 100), 0u);
}

TEST(window_mark, the_marked_window_of_this_copy_comes_to_the_front) {
    test_env env;
    QWidget w;
    // Starting minimized makes the activation prove that it restores the window as well as raising
    // it.
    w.showMinimized();
    setprop(&w, QStringLiteral("Broadcast"), 1);
    EXPECT_EQ(activate_marked_window(QStringLiteral("Broadcast"), 100), 1u);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
}

TEST(window_mark, the_mark_goes_with_its_window) {
    test_env env;
    auto* w = new QWidget;
    setprop(w, QStringLiteral("Broadcast"), 1);
    // There is no removeprop here: destroying the window alone must end the mark and delete its
    // socket file.
    delete w;
    EXPECT_EQ(window_mark::marking(QStringLiteral("Broadcast")), nullptr);
    EXPECT_FALSE(QFile::exists(window_mark::socket_path(QStringLiteral("Broadcast"))));
}

TEST(window_mark, a_dead_copys_socket_is_taken_over_a_live_ones_is_not) {
    test_env env;
    const QString path = window_mark::socket_path(QStringLiteral("Broadcast"));
    leave_dead_socket(path);
    QWidget w;
    EXPECT_NE(setprop(&w, QStringLiteral("Broadcast"), 1), 0u);
    // The path has to be free again, because QLocalServer refuses to listen on a name that is in
    // use.
    removeprop(&w, QStringLiteral("Broadcast"));

    QLocalServer other_copy;
    ASSERT_TRUE(other_copy.listen(path));
    // A server answers on the path now, so the mark is refused and no value is stored on the
    // window either.
    EXPECT_EQ(setprop(&w, QStringLiteral("Broadcast"), 1), 0u);
    EXPECT_EQ(getprop(&w, QStringLiteral("Broadcast")), 0u);
}

TEST(window_mark, a_second_window_of_this_copy_cannot_take_the_mark) {
    test_env env;
    QWidget first;
    QWidget second;
    EXPECT_NE(setprop(&first, QStringLiteral("Broadcast"), 1), 0u);
    // The refused call must not move the mark, so the lookup below still finds the first window.
    EXPECT_EQ(setprop(&second, QStringLiteral("Broadcast"), 2), 0u);
    EXPECT_EQ(window_mark::marking(QStringLiteral("Broadcast"))->window(), &first);
}
