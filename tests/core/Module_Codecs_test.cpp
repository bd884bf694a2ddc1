/*
 * Checks which DV codec code the program settles on, and that it ends when there is none.
 * Eval_Codecs asks a decoder lookup and leaves its choice in the global g_DV_FourCC, which carries
 * over from one call to the next. Tests replace the lookup to decide which codes are answered;
 * without a replacement the installed decoder answers.
 */
#include "core/Module_Codecs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/End_Program.h"
#include "core/Module_vek_Globals.h"
#include "platform/video_codecs.h"
#include "support/temp_home.h"

namespace {

using Module_Codecs::Eval_Codecs;
using Module_Codecs::Get_Codec_dll;
using Module_vek_Globals::g_DV_FourCC;
using Answer = platform::prompts::Answer;

class Codecs_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        Set_End_Program_Hook([this](int) { ++program_ends; });
    }
    void TearDown() override {
        // The lookup outlives the fixture, so an empty one is set here to keep a test's fake codes
        // out of the next test.
        platform::video_codecs::set_lookup({});
        Temp_Home_Test::TearDown();
    }
    // Only the codes given have a decoder.
    static void installed(std::set<std::string> codes) {
        // The set is captured by copy because the lookup is called after this function has
        // returned. An empty name means there is no decoder.
        platform::video_codecs::set_lookup([codes](std::string_view code) {
            return codes.contains(std::string(code)) ? std::string("dvvideo") : std::string();
        });
    }
    int program_ends = 0;
};

TEST_F(Codecs_Test, FfmpegsDvDecoderAnswersBothCodesSoCdvcWins) {
    EXPECT_EQ(Get_Codec_dll("dvsd"), "dvvideo");
    EXPECT_EQ(Get_Codec_dll("CDVC"), "dvvideo");
    EXPECT_EQ(Get_Codec_dll("cdvc"), "dvvideo");
    EXPECT_EQ(Get_Codec_dll("none"), "");
    Eval_Codecs();
    EXPECT_EQ(g_DV_FourCC, "CDVC");
    EXPECT_EQ(program_ends, 0);
}

TEST_F(Codecs_Test, EitherCodeAloneIsTaken) {
    installed({"dvsd"});
    Eval_Codecs();
    EXPECT_EQ(g_DV_FourCC, "dvsd");
    installed({"CDVC"});
    // The global still holds "dvsd" from the first half, so this also shows that an available CDVC
    // replaces an earlier choice.
    Eval_Codecs();
    EXPECT_EQ(g_DV_FourCC, "CDVC");
}

TEST_F(Codecs_Test, NoDecoderShowsTheThreeLinesAndEndsTheProgram) {
    installed({});
    prompts->answer_message(Answer::OK);
    Eval_Codecs();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].text,
              "No DV codec installed!\r\n"
              "Please follow the installation instructions!\r\n"
              "The DV codec is included in the installation files!");
    EXPECT_EQ(prompts->shown()[0].buttons, platform::prompts::Buttons::OK);
    EXPECT_EQ(prompts->shown()[0].title, "");
    EXPECT_EQ(program_ends, 1);
    EXPECT_EQ(g_DV_FourCC, "");
}

TEST_F(Codecs_Test, CodeFoundEarlierIsKeptWhenTheDecoderGoesAway) {
    Eval_Codecs();
    installed({});
    // With no decoder left, the earlier choice stands and the program goes on. The message and the
    // end need both an empty lookup and an empty global.
    Eval_Codecs();
    EXPECT_EQ(g_DV_FourCC, "CDVC");
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
