/*
 * Drives the browser control through navigate() and checks which of its two widgets, the light
 * text viewer or the engine view, ends up current and what it holds. Pages are written into the
 * data folder of a test_env before the view is sent to them. The engine factory is process-wide,
 * so a test that sets one clears it again before the next test runs.
 */
#include "platform/shell/web_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTextBrowser>

#include "platform/shell/internet_service.h"
#include "platform/testkit/test_env.h"

namespace {

// Counts the engine views made; each records the address it is given in its "url" property.
struct fake_engine {
    // Raised on each factory call: 0 shows the engine was not asked for, 1 after several addresses
    // shows it was reused.
    int made = 0;
    fake_engine() {
        // The factory holds a pointer to this object, so the destructor must clear it; a later
        // view would otherwise count into a destroyed object.
        web_view::set_engine_factory([this](QWidget* parent) {
            ++made;
            return new QWidget(parent);
        });
    }
    ~fake_engine() { web_view::set_engine_factory({}); }
};

}  // namespace

TEST(web_view, local_pages_and_pictures_show_without_the_engine) {
    test_env env;
    fake_engine engine;
    write_file(env.data_folder() + "/Broadcast.html", "<html><body><p>关于我们</p></body></html>");
    QImage(8, 8, QImage::Format_RGB32).save(env.data_folder() + "/about.jpg");
    web_view view;
    // The address goes through native_path before it is judged absolute, so a backslash before the
    // file name must still lead to the page.
    view.navigate(env.data_folder() + "\\Broadcast.html");
    EXPECT_EQ(view.current(), view.viewer());
    EXPECT_TRUE(view.viewer()->toPlainText().contains("关于我们"));
    view.navigate(env.data_folder() + "/about.jpg");
    EXPECT_EQ(view.current(), view.viewer());
    // A picture is shown through a generated img tag, so its name appears in the markup and not in
    // the plain text.
    EXPECT_TRUE(view.viewer()->toHtml().contains("about.jpg"));
    EXPECT_EQ(engine.made, 0);
    EXPECT_EQ(view.engine(), nullptr);
}

TEST(web_view, a_missing_local_page_leaves_a_message) {
    test_env env;
    web_view view;
    view.navigate(env.data_folder() + "/none.html");
    EXPECT_TRUE(view.viewer()->toPlainText().startsWith("找不到网页"));
}

TEST(web_view, an_empty_address_leaves_the_page_shown) {
    test_env env;
    write_file(env.data_folder() + "/Broadcast.html", "<html><body><p>关于我们</p></body></html>");
    web_view view;
    view.navigate(env.data_folder() + "/Broadcast.html");
    const QUrl shown = view.url();
    // Both forms trim to nothing, so navigate returns before it touches the stored address or the
    // viewer.
    for (const char* empty : {"", "  "}) {
        view.navigate(QString::fromLatin1(empty));
        EXPECT_EQ(view.url(), shown);
        EXPECT_TRUE(view.viewer()->toPlainText().contains("关于我们"));
    }
}

TEST(web_view, web_addresses_and_scripted_pages_go_to_one_engine_made_on_first_need) {
    test_env env;
    fake_engine engine;
    // The tag is in capitals because the script check lowers the page's text before it looks for
    // "<script".
    write_file(env.data_folder() + "/Index.html", "<html><SCRIPT>translate()</SCRIPT></html>");
    web_view view;
    view.navigate(QStringLiteral("www.example.com"));
    // An assertion that ends the test, since the lines below dereference the engine view.
    ASSERT_NE(view.engine(), nullptr);
    EXPECT_EQ(view.current(), view.engine());
    EXPECT_EQ(view.engine()->property("url").toUrl(), QUrl("http://www.example.com"));
    view.navigate(env.data_folder() + "/Index.html");
    EXPECT_EQ(view.engine()->property("url").toUrl(), QUrl::fromLocalFile(env.data_folder() + "/Index.html"));
    EXPECT_EQ(engine.made, 1);
}

TEST(web_view, without_an_engine_a_web_address_leaves_a_message) {
    // A factory that is set but gives nullptr stands for a machine without the engine: the real
    // module is not tried, and the notice lands in the viewer.
    web_view::set_engine_factory([](QWidget*) { return nullptr; });
    web_view view;
    view.navigate(QStringLiteral("http://example.com"));
    EXPECT_EQ(view.current(), view.viewer());
    EXPECT_TRUE(view.viewer()->toPlainText().contains("http://example.com"));
    web_view::set_engine_factory({});
}

TEST(web_view, links_in_a_local_page_follow_on) {
    test_env env;
    fake_engine engine;
    write_file(env.data_folder() + "/a.html", "<a href=\"b.html\">b</a>");
    write_file(env.data_folder() + "/b.html", "<p>second page</p>");
    web_view view;
    view.navigate(env.data_folder() + "/a.html");
    // The viewer doesn't open links itself. The view resolves b.html against the source of a.html,
    // which gives the full path in the data folder, and navigates there.
    emit view.viewer()->anchorClicked(QUrl("b.html"));
    EXPECT_TRUE(view.viewer()->toPlainText().contains("second page"));
    std::vector<QUrl> opened;
    set_url_opener([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // A mailto link is neither a local file nor http or https, so navigate hands it on to the URL
    // opener and the page stays.
    emit view.viewer()->anchorClicked(QUrl("mailto:office@example.com"));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("mailto:office@example.com")});
    set_url_opener({});
}

TEST(web_view, a_local_page_leaves_the_web_engine_unloaded) {
    test_env env;
    write_file(env.data_folder() + "/Broadcast.html", "<p>关于我们</p>");
    web_view view;
    view.navigate(env.data_folder() + "/Broadcast.html");
    // Linux lists the files mapped into the process here. No fake engine is set, so a wrong turn
    // to the engine would load the real module. The check covers the whole process, so an earlier
    // test that loaded the engine would fail it too.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("WebEngine"));
}
