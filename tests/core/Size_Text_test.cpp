// File sizes as the windows show them: mebibytes to one decimal, halves to the even tenth,
// no decimal when it is 0, and the decimal separator of the user's locale.
#include "core/Size_Text.h"

#include <gtest/gtest.h>

#include "support/scoped_locale.h"

namespace {

using test_support::Scoped_Locale;

struct Size_Case {
    const char* name;
    QLocale locale;
    int64_t bytes;
    const char* text;
};

class Size_Text_Test : public ::testing::TestWithParam<Size_Case> {};

TEST_P(Size_Text_Test, MebibytesInTheUsersNumberFormat) {
    const Scoped_Locale locale(GetParam().locale);
    EXPECT_EQ(Size_Text::Mebibytes(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Size_Text_Test,
    ::testing::Values(Size_Case{"comma", Scoped_Locale::comma(), 11'744'051, "11,2"},
                      Size_Case{"point", Scoped_Locale::point(), 11'744'051, "11.2"},
                      Size_Case{"nothing", Scoped_Locale::point(), 0, "0"},
                      Size_Case{"whole", Scoped_Locale::comma(), 3 * 1'048'576, "3"},
                      // 0.25 and 0.75 MiB: halves go to the even tenth.
                      Size_Case{"half_down", Scoped_Locale::comma(), 262'144, "0,2"},
                      Size_Case{"half_up", Scoped_Locale::point(), 786'432, "0.8"},
                      Size_Case{"beyond_4_GB", Scoped_Locale::comma(), 4'000'000'000LL, "3814,7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
