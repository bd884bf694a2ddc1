/*
 * Checks that open_url hands its address to whichever opener is installed.
 */
#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Shell_Open, OpenerCanBeReplacedAndRestored) {
    std::string seen;
    const auto previous = platform::shell_open::set_opener([&](const std::string& url) {
        seen = url;
        return true;
    });
    EXPECT_TRUE(platform::shell_open::open_url("mailto:a@example.org"));
    EXPECT_EQ(seen, "mailto:a@example.org");
    // The opener refers to the local variable seen, so it must be replaced before this test
    // returns.
    platform::shell_open::set_opener(previous);
}

}  // namespace
