/*
 * Tests opening web addresses and asking for the connection state, with lambdas in place of the
 * browser and the network.
 */
#include <gtest/gtest.h>

#include "platform/shell/connection_state.h"
#include "platform/shell/internet_service.h"

TEST(internet_service, opens_web_addresses_in_the_browser) {
    std::vector<QUrl> opened;
    bool answer = true;
    set_url_opener([&](const QUrl& url) {
        opened.push_back(url);
        return answer;
    });
    EXPECT_EQ(hyperlinktourl(QStringLiteral("www.example.com")), 1);
    EXPECT_EQ(hyperlinktourl(QStringLiteral(" https://example.com/a?b=c ")), 1);
    EXPECT_EQ(hyperlinktourl(QStringLiteral("   ")), -1);
    answer = false;
    EXPECT_EQ(hyperlinktourl(QStringLiteral("http://example.com")), -1);
    // Three, not four: the blank text never reached the opener, the refused address did.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QUrl("http://www.example.com"));
    EXPECT_EQ(opened[1], QUrl("https://example.com/a?b=c"));
    // The opener refers to this test's locals, so it must go before they do.
    set_url_opener({});
}

TEST(connection_state, answers_what_the_network_reports) {
    bool online = true;
    set_connection_probe([&](quint32& flags) {
        flags = internet_connection_lan;
        return online;
    });
    quint32 flags = 99;
    EXPECT_EQ(internetgetconnectedstate(flags, 0), 1u);
    EXPECT_EQ(flags, internet_connection_lan);
    online = false;
    EXPECT_EQ(internetgetconnectedstate(flags, 0), 0u);
    // The flags drop to 0 although the probe still reports lan.
    EXPECT_EQ(flags, 0u);
    set_connection_probe({});
}
