/*
 * Tests run_program with a responder and then without one.
 */
#include "platform/shell/run_program.h"

#include <gtest/gtest.h>

namespace {

TEST(RunProgram, TheResponderSeesTheArgumentsAsAList) {
    QString program;
    QStringList arguments;
    set_run_program_responder([&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    });
    // Spaces and shell characters stay inside a single argument.
    EXPECT_TRUE(run_program("notepad", {"/data/a b; rm -rf ~.txt"}));
    EXPECT_EQ(program, "notepad");
    EXPECT_EQ(arguments, QStringList{"/data/a b; rm -rf ~.txt"});
    // From here the real path runs: an empty name and a missing program both give false.
    set_run_program_responder({});
    EXPECT_FALSE(run_program("", {}));
    EXPECT_FALSE(run_program("/nonexistent/program", {"x"}));
}

}  // namespace
