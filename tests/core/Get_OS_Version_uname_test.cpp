#include <gtest/gtest.h>

#include <regex>

#include "core/Get_OS_Version.h"
#include "support/run_tool.h"

namespace {

// The version agrees with the kernel release `uname -r` prints: its first two numbers,
// the second as two digits.
TEST(Get_OS_Version, AgreesWithUname) {
    if (!test_support::tool_available("uname")) GTEST_SKIP() << "uname is not installed";
    const auto release = test_support::run_tool({"uname", "-r"});
    ASSERT_TRUE(release.ok());
    std::smatch numbers;
    ASSERT_TRUE(std::regex_search(release.out, numbers, std::regex(R"(^(\d+)\.(\d+))")))
        << release.out;
    const std::string minor = "0" + numbers[2].str();
    const std::string expected = numbers[1].str() + "." + minor.substr(minor.size() - 2);
    EXPECT_EQ(Get_OS_Version(), expected);
    EXPECT_EQ(Get_OS_Version2(), expected);
}

}  // namespace
