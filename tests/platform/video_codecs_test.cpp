/*
 * Checks how a four-character video code is turned into the name of an FFmpeg decoder, with an
 * empty string when there is none.
 */
#include "platform/video_codecs.h"

#include <gtest/gtest.h>

namespace {

namespace codecs = platform::video_codecs;

TEST(Video_Codecs_Test, DvCodesOfEitherMakerAndCaseFindTheDvDecoder) {
    for (const char* code : {"dvsd", "CDVC", "cdvc", "DVSD", "dv25"}) {
        EXPECT_EQ(codecs::decoder_for_fourcc(code), "dvvideo") << code;
    }
}

TEST(Video_Codecs_Test, UnknownOrMalformedCodesFindNothing) {
    // "dvs" and "dvsdx" are one character short of and beyond a known code, so neither a prefix
    // nor a longer code may match.
    for (const char* code : {"zzzz", "", "dvs", "dvsdx"}) {
        EXPECT_EQ(codecs::decoder_for_fourcc(code), "") << code;
    }
}

TEST(Video_Codecs_Test, TestLookupReplacesFfmpegUntilCleared) {
    codecs::set_lookup([](std::string_view) { return std::string(); });
    EXPECT_EQ(codecs::decoder_for_fourcc("dvsd"), "");
    // An empty function brings the FFmpeg lookup back; a replacement left in place would affect
    // later tests.
    codecs::set_lookup({});
    EXPECT_EQ(codecs::decoder_for_fourcc("dvsd"), "dvvideo");
}

}  // namespace
