#include <gtest/gtest.h>

#include "platform/runtime/message_box.h"
#include "platform/testkit/test_env.h"

namespace {

TEST(MessageBox, ResponderSeesEveryBoxAndAnswersInOrder) {
    message_box_recorder boxes;
    boxes.answers = {2, 1};
    EXPECT_EQ(messagebox("询问", "确定要退出吗?", mb_icon::question, mb_buttons::yesno, 2), 2);
    EXPECT_EQ(messagebox("提示", "完成"), 1);
    boxes.default_answer = 3;
    EXPECT_EQ(messagebox("错误", "x", mb_icon::stopsign, mb_buttons::yesnocancel), 3);
    ASSERT_EQ(boxes.calls.size(), 3u);
    EXPECT_EQ(boxes.calls[0].title, "询问");
    EXPECT_EQ(boxes.calls[0].text, "确定要退出吗?");
    EXPECT_EQ(boxes.calls[0].icon, mb_icon::question);
    EXPECT_EQ(boxes.calls[0].buttons, mb_buttons::yesno);
    EXPECT_EQ(boxes.calls[0].default_button, 2);
    EXPECT_EQ(boxes.calls[1].buttons, mb_buttons::ok);
    // A default outside the buttons falls back to the first.
    messagebox("t", "x", mb_icon::none, mb_buttons::ok, 5);
    EXPECT_EQ(boxes.last().default_button, 1);
}

}  // namespace
