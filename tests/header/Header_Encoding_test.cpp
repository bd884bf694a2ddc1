// The header's bytes: ISO-8859-1 with character references on the way out, cp1252 on the
// way in, and the stations' own layout kept through a load and a save.
#include <gtest/gtest.h>

#include <functional>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "header_test_support.h"
#include "support/temp_home.h"
#include "support/xmllint.h"

namespace {

using header_test::holds_utf8_sequence;

// The fixed build facts go in before a test builds a header, so Create_Header gives the same text
// on whatever machine and at whatever time the tests run.
class Header_Encoding_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        header.Use_Build_Facts(header_test::fixed_facts);
    }
    Cls_XML_header header;
};

// Every element of a document by its path, with its own text.
std::vector<std::string> elements_and_values(const pugi::xml_document& doc) {
    std::vector<std::string> out;
    // The walk is held in a std::function because a lambda cannot call itself by name otherwise.
    // It captures out and itself by reference, which holds as long as it runs inside this
    // function.
    std::function<void(pugi::xml_node, const std::string&)> walk = [&](pugi::xml_node n,
                                                                       const std::string& path) {
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string p = path + "/" + c.name();
            // Attributes become part of the path, and children inherit that path, so a lost or
            // changed attribute shows up as a different entry for the element and for those below
            // it.
            for (pugi::xml_attribute a : c.attributes())
                p += "[@" + std::string(a.name()) + "=" + a.value() + "]";
            std::string text;
            for (pugi::xml_node t : c.children()) {
                if (t.type() == pugi::node_pcdata) text += t.value();
            }
            // The parent is listed before its children, which gives document order and lets a test
            // pick entries by index. Only plain character data counts as text; CDATA and comments
            // add nothing.
            out.push_back(p + "=" + text);
            walk(c, p);
        }
    };
    walk(doc, "");
    return out;
}

TEST_F(Header_Encoding_Test, AccentedEventNameSurvivesSaveAndLoadAndXmllintReadsIt) {
    header.Create_Header();
    std::string text = header.XML_string();
    const std::string stored_name = "R\xE9gatta \xC5s \x80 \x8E";  // cp1252 of "Régatta Ås € Ž"
    // The 15 characters are the 12 of "<event_name>" and the three of the built header's
    // placeholder "nnn", so the closing tag stays where it is. Should the placeholder not be
    // found, replace throws on npos.
    text.replace(text.find("<event_name>nnn"), 15, "<event_name>" + stored_name);
    header.XML_string(text);
    ASSERT_TRUE(header.Parsed());

    const std::string saved = header.XML_string();
    EXPECT_FALSE(holds_utf8_sequence(saved));
    // é and Å have a place in ISO-8859-1 and stay the single bytes E9 and C5. € (U+20AC, 8364) and
    // Ž (U+017D, 381) have none and must leave as decimal references.
    EXPECT_NE(saved.find("<event_name>R\xE9gatta \xC5s &#8364; &#381;</event_name>"),
              std::string::npos);

    Cls_XML_header reloaded;
    reloaded.XML_string(saved);
    ASSERT_TRUE(reloaded.Parsed());
    EXPECT_STREQ(reloaded.Document().document_element().child("kestrova").child_value("event_name"),
                 "Régatta Ås € Ž");
    // A second save must give the same bytes, otherwise a file would drift a little with each load
    // and save.
    EXPECT_EQ(reloaded.XML_string(), saved);

    // The skip returns from the test, so the checks that need no tool stand before it and have
    // already run.
    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    const auto file = home() / "accents.xml";
    test_support::write_file(file, saved);
    EXPECT_EQ(test_support::xmllint_check(file).exit_code, 0);
    const std::string name = "Régatta Ås € Ž";
    // xmllint ends its output with a line break, so only the first name.size() bytes are compared;
    // that size counts UTF-8 bytes, not letters.
    EXPECT_EQ(
        test_support::xmllint_xpath(file, "string(//event_name)").output.substr(0, name.size()),
        name);
}

TEST_F(Header_Encoding_Test, TextsSetThroughTheMembersSurviveTheStoredForm) {
    header.Create_Header();
    // The emoji lies outside the 16-bit range, so it tests a reference for a code point above
    // U+FFFF, next to the cp1252 punctuation.
    const std::string name = "Régatta Å € Ž – “Bled” 😀";
    header.Event_name(name);
    header.Heat_ID(1, "A&B <1>");
    const std::string saved = header.XML_string();
    EXPECT_FALSE(holds_utf8_sequence(saved));

    Cls_XML_header reloaded;
    reloaded.XML_string(saved);
    EXPECT_EQ(reloaded.Event_name(), name);
    EXPECT_EQ(reloaded.Heat_ID(1), "A&B <1>");
}

TEST_F(Header_Encoding_Test, StationStyleHeaderKeepsEveryElementAndValue) {
    // As the stations wrote it: no encoding in the declaration, cp1252 bytes, CR LF nodes,
    // a blank-only value and an undefined cp1252 byte.
    const std::string stored =
        "<?xml version=\"1.0\"?>\r\n<!--XML file containing Vek DV header-->\r\n<Vek_header>\r\n"
        "<file_data>\r\n<comp_name>M\xC4LAREN</comp_name>\r\n<prog_id>Kestrova, Full "
        "version</prog_id>\r\n<stream_header id=\"1\">\r\n<camera_pos>12ab</camera_pos>\r\n"
        "</stream_header></file_data>\r\n\r\n<kestrova>\r\n<event_name>\x84"
        "Bled\x93 "
        "\x96 \x9A\x81</event_name>\r\n<graded_at> </graded_at>\r\n<heat_record id=\"1\">\r\n"
        "<heat_ID>h1 &amp; &lt;2&gt;</heat_ID>\r\n</heat_record>\r\n</kestrova>\r\n"
        "</Vek_header>\r\n";
    header.XML_string(stored);
    ASSERT_TRUE(header.Parsed());
    const auto original = elements_and_values(header.Document());
    // An ASSERT, because the indexes below depend on it: Vek_header is entry 0, comp_name 2 and
    // event_name 7.
    ASSERT_EQ(original.size(), 11u);
    EXPECT_EQ(original[2], "/Vek_header/file_data/comp_name=MÄLAREN");
    // The cp1252 bytes 84, 93, 96 and 9A become „, “, – and š, while the undefined byte 81 is kept
    // as U+0081 instead of being dropped or replaced.
    EXPECT_EQ(original[7], "/Vek_header/kestrova/event_name=„Bled“ – š\u0081");

    const std::string saved = header.XML_string();
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the declaration, which has now gained its encoding.
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n", 0), 0u);
    EXPECT_FALSE(holds_utf8_sequence(saved));

    Cls_XML_header reloaded;
    reloaded.XML_string(saved);
    ASSERT_TRUE(reloaded.Parsed());
    EXPECT_EQ(elements_and_values(reloaded.Document()), original);
    EXPECT_TRUE(reloaded.is_Kestrova());
    EXPECT_EQ(reloaded.XML_string(), saved);

    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    const auto file = home() / "station.xml";
    test_support::write_file(file, saved);
    EXPECT_EQ(test_support::xmllint_check(file).exit_code, 0);
    // "MÄLAREN" has seven letters but eight bytes in UTF-8, as Ä takes two.
    EXPECT_EQ(test_support::xmllint_xpath(file, "string(//comp_name)").output.substr(0, 8),
              "MÄLAREN");
}

TEST_F(Header_Encoding_Test, ControlCharactersAreNotWrittenRaw) {
    // The parser turns the references into real control characters, in a text and in an attribute.
    // XML 1.0 forbids 1, 2 and 27 even as references, so the save has to leave them out; the tab
    // is allowed and stays.
    header.XML_string("<Vek_header><a>x&#1;y\ty&#27;</a><b c=\"1&#2;\"/></Vek_header>");
    ASSERT_TRUE(header.Parsed());
    const std::string saved = header.XML_string();
    EXPECT_NE(saved.find("<a>xy\ty</a>"), std::string::npos) << saved;
    for (const char c : saved) {
        // Where char is signed, a byte above 7F would be negative and fail the comparison with
        // 0x20.
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\t' || c == '\r' || c == '\n') << int(u);
    }
    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    const auto file = home() / "controls.xml";
    test_support::write_file(file, saved);
    EXPECT_EQ(test_support::xmllint_check(file).exit_code, 0);
}

}  // namespace
