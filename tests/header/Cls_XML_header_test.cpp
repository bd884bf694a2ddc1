// The header document class itself: loading, serialising, counting, the product tests,
// the Boolean texts and the diagnostic dump.
#include "header/Cls_XML_header.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Module_vek_Globals.h"
#include "header_test_support.h"
#include "platform/paths.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using header_test::error_of;

// GoogleTest builds a new fixture object for each test, so each one starts with an empty header
// and nothing carries over from the test before.
class Cls_XML_header_Test : public test_support::Temp_Home_Test {
  protected:
    Cls_XML_header header;
};

TEST_F(Cls_XML_header_Test, NewObjectHasNothingToTellOrStore) {
    EXPECT_FALSE(header.is_Kestrova());
    EXPECT_FALSE(header.is_Golf());
    EXPECT_FALSE(header.is_Equestrian());
    EXPECT_FALSE(header.Parsed());
    EXPECT_EQ(header.XML_len(), 0);
    EXPECT_EQ(error_of([&] { header.XML_string(); }), 91);
}

// One header takes the texts in turn, so a false answer after a true one also shows that each load
// replaces the earlier answer. The match is on exact text: "Kestrova" inside prog_id counts,
// "KESTROVA" does not, and a golf tag with an attribute does not count as golf. is_Equestrian is
// expected to answer the same as is_Kestrova for each text.
TEST_F(Cls_XML_header_Test, ProductTestsLookAtTheParsedTextLastLoaded) {
    struct Case {
        const char* text;
        bool kestrova, golf;
    };
    for (const Case c : {
             Case{"<Vek_header><kestrova/></Vek_header>", true, false},
             Case{"<Vek_header><prog_id>Kestrova, Full version</prog_id></Vek_header>", true,
                  false},
             Case{"<Vek_header><x>KESTROVA</x></Vek_header>", false, false},
             Case{"<Vek_header><golf></golf><kestrova/></Vek_header>", true, true},
             Case{"<Vek_header><golf a=\"1\"></golf></Vek_header>", false, false},
             // Texts that do not parse pass no test, whatever they hold.
             Case{"<Vek_header><kestrova><golf></Vek_header>", false, false},
             Case{"kestrova <golf>", false, false},
         }) {
        Module_vek_Globals::b_Compiled = true;  // no parse message
        header.XML_string(c.text);
        EXPECT_EQ(header.is_Kestrova(), c.kestrova) << c.text;
        EXPECT_EQ(header.is_Equestrian(), c.kestrova) << c.text;
        EXPECT_EQ(header.is_Golf(), c.golf) << c.text;
    }
}

TEST_F(Cls_XML_header_Test, MalformedTextAsBuiltLeavesAnEmptyUnparsedDocumentQuietly) {
    // The good text goes in first, so Parsed() turning false shows that a failed load also throws
    // away the document held before it. Reading the text afterwards raises 91, as on an object
    // that was given nothing.
    header.XML_string("<Vek_header><a>1</a></Vek_header>");
    ASSERT_TRUE(header.Parsed());
    Module_vek_Globals::b_Compiled = true;
    header.XML_string("<Vek_header><a>1</b></Vek_header>");
    EXPECT_FALSE(header.Parsed());
    EXPECT_EQ(error_of([&] { header.Get_DOM_string(); }), 91);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Cls_XML_header_Test, MalformedTextInADevelopmentRunSaysWhereItFailed) {
    prompts->answer_message(platform::prompts::Answer::OK);
    // The escape ends after E9 because 'g' is no hex digit. That single byte is é in Latin-1, and
    // the message is expected to show the letter itself, so the source text is converted before
    // display.
    header.XML_string("<Vek_header>\r\n<a>R\xE9gatta</b>\r\n</Vek_header>");
    EXPECT_FALSE(header.Parsed());
    const auto messages = prompts->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_EQ(m.rfind("XML parse failed! reason = ", 0), 0u) << m;
    EXPECT_NE(m.find(" line = 13 srctext = <a>Régatta</b>"), std::string::npos) << m;
}

TEST_F(Cls_XML_header_Test, LoadedLayoutSerialisesBackUnchanged) {
    // The text holds what a parser or writer easily loses: CR LF pairs, a blank line, an element
    // whose text is a single space, and a closing tag right behind <x a="1"/>. The round trip must
    // keep each of them.
    const std::string stored =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<!--XML file containing Vek DV "
        "header-->\r\n<Vek_header>\r\n<file_data>\r\n<num_frames>000</num_frames>\r\n"
        "<graded_at> </graded_at>\r\n<x a=\"1\"/></file_data>\r\n\r\n</Vek_header>\r\n";
    header.XML_string(stored);
    ASSERT_TRUE(header.Parsed());
    EXPECT_EQ(header.XML_len(), 0);  // counts only what was serialised
    // This call serialises and thereby sets the count, so the length check below has to come after
    // it.
    EXPECT_EQ(header.XML_string(), stored);
    EXPECT_EQ(header.XML_len(), static_cast<int32_t>(stored.size()));
}

TEST_F(Cls_XML_header_Test, LengthCountsPast16Bits) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<a>";
    const std::string tail = "</a>\r\n";
    // The lengths lie on both sides of the signed 16-bit limit, 32,767, and the last two also
    // exceed 65,535, so a wrapped count of either kind would show.
    for (const int32_t total : {32'767, 32'768, 99'879, 150'000}) {
        // The filler brings the text to exactly the wanted length. Head and tail take 48 + 6 = 54
        // characters, so a total of 32,767 needs 32,713 times 'x'.
        const std::string text =
            head + std::string(static_cast<std::size_t>(total) - head.size() - tail.size(), 'x') +
            tail;
        header.XML_string(text);
        header.DOM_serialize();
        EXPECT_EQ(header.XML_len(), total);
    }
}

TEST_F(Cls_XML_header_Test, GetDomStringLeavesTheCachedTextAlone) {
    header.XML_string("<a>1</a>");
    header.DOM_serialize();
    const int32_t before = header.XML_len();
    // The new text is four characters longer than the serialised one, so the two sizes must
    // differ, while XML_len still tells the size from the last DOM_serialize.
    header.XML_string("<a>12345</a>");
    EXPECT_NE(header.Get_DOM_string().size(), static_cast<std::size_t>(before));
    EXPECT_EQ(header.XML_len(), before);
}

TEST_F(Cls_XML_header_Test, TfBooleanTexts) {
    EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(true), "t");
    EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(false), "f");
    EXPECT_TRUE(Cls_XML_header::XML_string_to_Bool("t"));
    // Reading is strict: a capital, a longer word, a leading space or an empty text gives false
    // and raises no error.
    for (const char* text : {"T", "True", "f", "", " t"}) {
        EXPECT_FALSE(Cls_XML_header::XML_string_to_Bool(text)) << text;
    }
}

TEST_F(Cls_XML_header_Test, DumpReplacesTheFileAndSaysWhere) {
    header.Use_Build_Facts(header_test::fixed_facts);
    header.Create_Header();
    const auto target = platform::paths::app_data_folder() / "xmldump.xml";
    // Old content is put there first to show that the dump overwrites the file and does not append
    // to it. The empty path passed below selects this default place.
    test_support::write_file(target, "old dump");
    prompts->answer_message(platform::prompts::Answer::OK);
    header.Dump_XML_to_file("");
    EXPECT_EQ(test_support::read_file(target), header.Get_DOM_string());
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"XML header dumped to: " + target.string()});

    const auto other = home() / "dump" / "h.xml";
    // The folder is made here because a dump into a folder that does not exist fails, as the next
    // test shows.
    std::filesystem::create_directories(other.parent_path());
    prompts->answer_message(platform::prompts::Answer::OK);
    header.Dump_XML_to_file(other.string());
    EXPECT_EQ(test_support::read_file(other), header.Get_DOM_string());
}

TEST_F(Cls_XML_header_Test, DumpToAnUnwritablePathFailsBeforeTheMessage) {
    header.Use_Build_Facts(header_test::fixed_facts);
    header.Create_Header();
    EXPECT_EQ(
        error_of([&] { header.Dump_XML_to_file((home() / "no" / "such" / "x.xml").string()); }),
        75);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Cls_XML_header_Test, ReleasingTheObjectTraces) {
    // The listener must be open before the object dies, since the trace is sent as the inner scope
    // ends.
    test_support::Trace_Listener listener(platform::trace_channel::socket_path());
    { Cls_XML_header released; }
    const auto line = listener.receive();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("Cls_XML_header_Terminate\t"), std::string::npos) << *line;
}

}  // namespace
