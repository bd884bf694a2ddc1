#include "core/Non_dependant_conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(Boolean_Texts, OnlyExactTrueReadsTrue) {
    EXPECT_EQ(Non_dependant::Bool_to_Text(true), "True");
    EXPECT_EQ(Non_dependant::Bool_to_Text(false), "False");
    EXPECT_TRUE(Non_dependant::Text_to_Bool("True"));
    for (const char* other : {"true", "TRUE", "1", "", "t", "-1", "True "})
        EXPECT_FALSE(Non_dependant::Text_to_Bool(other)) << other;
}

}  // namespace
