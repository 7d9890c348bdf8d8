/*
 * Tests tray icons through shell_notifyicon, with tray_probe deciding whether a notification area
 * seems to exist. An icon is known by its window and uid: once added it is found through
 * tray_icon::of, and changes and deletion name the same pair. Clicks are simulated by emitting
 * Qt's activated signal and reach the window through bind_message.
 */
#include "platform/shell/tray_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "platform/shell/window_message.h"
#include "platform/testkit/test_env.h"

namespace {

class tray_window : public QWidget {
    Q_OBJECT
  public:
    std::vector<std::pair<quint32, qint32>> events;
    Q_INVOKABLE qint32 ue_trayevent(quint32 wparam, qint32 lparam) {
        events.emplace_back(wparam, lparam);
        return 1;
    }
};

// Replaces the check for a notification area as long as the object lives.
struct tray_probe {
    explicit tray_probe(bool available) {
        set_tray_probe([available] { return available; });
    }
    ~tray_probe() { set_tray_probe({}); }
};

// The uid 7 comes back as wparam in the click events.
notifyicondata icon_data(QWidget* window, qint32 hicon) {
    notifyicondata d;
    d.hwnd = window;
    d.uid = 7;
    d.uflags = nif_message | nif_icon | nif_tip;
    d.ucallbackmessage = 1098;
    d.hicon = hicon;
    d.sztip = QStringLiteral("Vexlo播音专家");
    return d;
}

}  // namespace

TEST(tray_icon, without_a_notification_area_no_icon_is_added) {
    test_env env;
    tray_probe none(false);
    tray_window w;
    EXPECT_FALSE(tray_available());
    EXPECT_EQ(shell_notifyicon(nim_add, icon_data(&w, 0)), 0);
    EXPECT_EQ(tray_icon::of(&w, 7), nullptr);
    EXPECT_EQ(shell_notifyicon(nim_modify, icon_data(&w, 0)), 0);
    EXPECT_EQ(shell_notifyicon(nim_delete, icon_data(&w, 0)), 0);
}

// No tray_probe here: the answer comes from the desktop the tests run on, so this needs the
// offscreen platform.
TEST(tray_icon, the_offscreen_desktop_has_no_notification_area) {
    tray_window w;
    EXPECT_FALSE(tray_available());
    EXPECT_EQ(shell_notifyicon(nim_add, icon_data(&w, 0)), 0);
}

TEST(tray_icon, an_icon_is_added_changed_and_deleted_once) {
    test_env env;
    tray_probe present(true);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // loadimage gets only the bare file name, so the picture has to lie in the data folder.
    ASSERT_TRUE(picture.save(env.data_folder() + "/Broadcast.ico"));
    const qint32 hicon = loadimage(0, QStringLiteral("Broadcast.ico"), image_icon, 0, 0, lr_loadfromfile);
    ASSERT_NE(hicon, 0);
    EXPECT_EQ(loadimage(0, QStringLiteral("missing.ico"), image_icon, 0, 0, lr_loadfromfile), 0);

    tray_window w;
    notifyicondata d = icon_data(&w, hicon);
    EXPECT_EQ(shell_notifyicon(nim_add, d), 1);
    // A second add of the same window and uid is refused.
    EXPECT_EQ(shell_notifyicon(nim_add, d), 0);
    tray_icon* icon = tray_icon::of(&w, 7);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), "Vexlo播音专家");
    EXPECT_FALSE(icon->icon().isNull());

    // Only the tip is marked as given; the icon object stays the same, so `icon` shows the change.
    d.uflags = nif_tip;
    d.sztip = QStringLiteral("新提示");
    EXPECT_EQ(shell_notifyicon(nim_modify, d), 1);
    EXPECT_EQ(icon->toolTip(), "新提示");
    EXPECT_EQ(shell_notifyicon(nim_delete, d), 1);
    EXPECT_EQ(tray_icon::of(&w, 7), nullptr);
    EXPECT_EQ(shell_notifyicon(nim_delete, d), 0);
    EXPECT_EQ(destroyicon(hicon), 1);
    EXPECT_EQ(destroyicon(hicon), 0);
}

TEST(tray_icon, clicks_reach_the_window_as_its_callback_message) {
    test_env env;
    tray_probe present(true);
    tray_window w;
    // The number has to equal ucallbackmessage in icon_data().
    bind_message(&w, 1098, "ue_trayevent");
    ASSERT_EQ(shell_notifyicon(nim_add, icon_data(&w, 0)), 1);
    tray_icon* icon = tray_icon::of(&w, 7);
    emit icon->activated(QSystemTrayIcon::Trigger);
    emit icon->activated(QSystemTrayIcon::Context);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QApplication::processEvents();
    // One activation becomes two messages: Trigger a left press and release, Context a right press
    // and release, DoubleClick a double click and a release.
    const std::vector<std::pair<quint32, qint32>> expected = {{7, wm_lbuttondown},   {7, wm_lbuttonup},
                                                              {7, wm_rbuttondown},   {7, wm_rbuttonup},
                                                              {7, wm_lbuttondblclk}, {7, wm_lbuttonup}};
    EXPECT_EQ(w.events, expected);
}

#include "tray_icon_test.moc"
