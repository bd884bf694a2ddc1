// Names beyond ASCII in the marathon file: ISO-8859-1 bytes with character references on
// the way out, cp1252 on the way in, and a front-office file that says it is UTF-8.
#include <gtest/gtest.h>

#include "marathon_test_support.h"
#include "support/xmllint.h"

namespace {

using marathon_test::Marathon_Test;
using Field = Marathon_File::Heat_Field;

// True when the bytes hold a multi-byte UTF-8 sequence.
bool holds_utf8_sequence(const std::string& bytes) {
    // The bound is written as i + 1 < size() because size() - 1 would wrap to a huge number for an
    // empty text.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        // Lead bytes of UTF-8 sequences run from C2 to F4 and are followed by a byte of the form
        // 10xxxxxx. "é" in UTF-8 is C3 A9 and matches; the Latin-1 bytes E9 67 of "ég" do not,
        // since 67 is plain ASCII.
        if (lead >= 0xC2 && lead <= 0xF4 && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

struct Name {
    std::string text;    // as the program holds it (UTF-8)
    std::string stored;  // as the file holds it
};

// Characters up to U+00FF are stored as one byte and later ones as decimal references: the euro
// sign, U+20AC, becomes &#8364;. The canoe lies beyond the Basic Multilingual Plane and still gets
// one reference, not a surrogate pair. In element text the markup characters are escaped, but
// quotes stay as they are.
const std::vector<Name> names = {
    {"Müller Åsa Øre", "M\xFCller \xC5sa \xD8re"},  // Latin-1
    {"Euro € Žilina “Bled” – Œuvre",
     "Euro &#8364; &#381;ilina &#8220;Bled&#8221; &#8211; &#338;uvre"},
    {"Ωμέγα Ткач 東京",
     "&#937;&#956;&#941;&#947;&#945; &#1058;&#1082;&#1072;&#1095; &#26481;&#20140;"},
    {"Paddle 🛶", "Paddle &#128758;"},
    {"a&b <c> \"d\"", "a&amp;b &lt;c&gt; \"d\""},
};

TEST_F(Marathon_Test, NamesBeyondAsciiAreStoredAsLatin1WithReferencesAndReadBack) {
    table.race = "Régate € 2024";
    file.Create_Marathon_file();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name's place in the list gives its heat: entry 0 goes to heat 1. The list must
        // therefore stay within the thirty heats of a new file.
        const auto heat = static_cast<int16_t>(i + 1);
        file.set_heat_field(heat, Field::heat_name, names[i].text);
        file.set_heat_field(heat, Field::heat_num, names[i].text);
    }
    file.Save_Marathon_File();

    const std::string bytes = test_support::read_file(marathon_path());
    EXPECT_FALSE(holds_utf8_sequence(bytes));
    // The escape \xE9 ends at the "g" because that is no hexadecimal digit. A letter from a to f
    // there would be taken into the escape, so such a literal has to be split.
    EXPECT_NE(bytes.find("<event_name>R\xE9gate &#8364; 2024</event_name>"), std::string::npos);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(bytes.find("<heat_name>" + names[i].stored + "</heat_name>"), std::string::npos)
            << names[i].text;
    }

    // The names are read through a new object, so they come from the stored bytes and not from the
    // document that was just edited.
    Marathon_File reloaded{table};
    reloaded.m_Found_Marathon_file = true;
    reloaded.Load_Marathon_file();
    EXPECT_EQ(reloaded.event_name(), "Régate € 2024");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto heat = static_cast<int16_t>(i + 1);
        EXPECT_EQ(reloaded.heat_field(heat, Field::heat_name), names[i].text);
        EXPECT_EQ(reloaded.heat_field(heat, Field::heat_num), names[i].text);
    }
    // XML_text gives the bytes as the file holds them, with Latin-1 letters and references, not
    // the UTF-8 used for field values.
    EXPECT_EQ(reloaded.XML_text(), bytes);

    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    EXPECT_EQ(test_support::xmllint_check(marathon_path()).exit_code, 0);
    // An independent parser must resolve the bytes and references to the same names, which rules
    // out an error that writing and reading here would share.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(
            marathon_test::xmllint_value(
                marathon_path(), "string(//heat[@id='" + std::to_string(i + 1) + "']/heat_name)"),
            names[i].text);
    }
}

// The file declares iso-8859-1, yet its bytes from 80 to 9F are read as cp1252: 80 becomes the
// euro sign, not the control character U+0080.
TEST_F(Marathon_Test, Cp1252BytesOfAStationsFileAreReadAsTheirCharacters) {
    // "€ Š Ž “ ” é" as a station writes them, one byte each, and the five bytes cp1252
    // leaves undefined, which must survive a load and a save.
    const std::string stored_name = "\x80 \x8A \x8E \x93\x94 \xE9 \x81\x8D\x8F\x90\x9D";
    test_support::write_file(marathon_path(),
                             marathon_test::with_field(marathon_test::new_file_bytes("Race"), 1,
                                                       "heat_name", stored_name));
    file.m_Found_Marathon_file = true;
    file.Load_Marathon_file();
    ASSERT_TRUE(prompts->shown().empty());
    // A byte that cp1252 leaves undefined becomes the character of the same number: 81 is read as
    // U+0081, which is C2 81 in UTF-8.
    EXPECT_EQ(file.heat_field(1, Field::heat_name),
              "€ Š Ž “” é \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");

    file.Save_Marathon_File();
    const std::string saved = test_support::read_file(marathon_path());
    // The saved bytes differ from the loaded ones although the name is the same: 80 comes back as
    // &#8364; and 81 as &#129;, while "é" stays the single byte E9.
    EXPECT_NE(saved.find("<heat_name>&#8364; &#352; &#381; &#8220;&#8221; \xE9 "
                         "&#129;&#141;&#143;&#144;&#157;</heat_name>"),
              std::string::npos);

    Marathon_File reloaded{table};
    reloaded.m_Found_Marathon_file = true;
    reloaded.Load_Marathon_file();
    // The references load as the same text as the original bytes, so loading and saving again does
    // not change the name.
    EXPECT_EQ(reloaded.heat_field(1, Field::heat_name), file.heat_field(1, Field::heat_name));
}

// A name that ISO-8859-1 cannot write (here an element named with a cp1252 byte beyond
// Latin-1) was once written as "?", and the saved file no longer parsed: the save is now
// refused and reported, and the file stays as it was.
TEST_F(Marathon_Test, ANameThatCannotBeWrittenRefusesTheSaveAndKeepsTheFile) {
    std::string bytes = marathon_test::new_file_bytes("Race");
    // The last "</" opens the root's closing tag, so the new element becomes the root's last
    // child. Its name holds a euro sign once read, and XML allows character references in text but
    // not in element names, so there is no way to write it in ISO-8859-1.
    bytes.insert(bytes.rfind("</"), "<caf\x80>note</caf\x80>");
    test_support::write_file(marathon_path(), bytes);
    file.m_Found_Marathon_file = true;
    file.Load_Marathon_file();
    // The load accepts this file without a message; the trouble shows only at the save.
    ASSERT_TRUE(prompts->shown().empty());
    file.set_heat_field(1, Field::heat_name, "K1 men");
    arm_traps();
    file.Save_Marathon_File();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].errdesc.find("cannot be written"), std::string::npos)
        << reports[0].errdesc;
    // The file still equals the original bytes, so the edit of heat 1 was not written either: a
    // refused save writes no part of the document.
    EXPECT_EQ(test_support::read_file(marathon_path()), bytes);
}

TEST_F(Marathon_Test, AFrontOfficeFileThatSaysItIsUtf8IsReadAsUtf8AndSavedAsLatin1) {
    std::string utf8 = marathon_test::new_file_bytes("Závod");
    // The count of 10 is the length of "iso-8859-1", so just the encoding's name in the
    // declaration is replaced.
    utf8.replace(utf8.find("iso-8859-1"), 10, "UTF-8");
    utf8 = marathon_test::with_field(utf8, 2, "heat_name", "Žene K1 €");
    // The same file is tried without and with a byte order mark. The second round writes it
    // afresh, because the first round's save left a Latin-1 file in its place.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
        test_support::write_file(marathon_path(), bytes);
        file.m_Found_Marathon_file = true;
        file.Load_Marathon_file();
        ASSERT_TRUE(prompts->shown().empty());
        EXPECT_EQ(file.event_name(), "Závod");
        EXPECT_EQ(file.heat_field(2, Field::heat_name), "Žene K1 €");

        file.Save_Marathon_File();
        const std::string saved = test_support::read_file(marathon_path());
        // A search backwards from position 0 can match only at the start, so this also proves that
        // no byte order mark is written and that the declaration names the new encoding.
        EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n", 0), 0u);
        EXPECT_NE(saved.find("<heat_name>&#381;ene K1 &#8364;</heat_name>"), std::string::npos);
        EXPECT_NE(saved.find("<event_name>Z\xE1vod</event_name>"), std::string::npos);
    }
}

TEST_F(Marathon_Test, ControlCharactersInANameAreLeftOutOfTheFile) {
    file.Create_Marathon_file();
    // XML 1.0 forbids the characters 01 and 1F even as references, so they have to be dropped for
    // the file to parse. A tab is allowed and must survive.
    file.set_heat_field(1, Field::heat_name, std::string("K1\x01\x1F Men\tA"));
    file.Save_Marathon_File();
    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    EXPECT_EQ(test_support::xmllint_check(marathon_path()).exit_code, 0);
    EXPECT_EQ(marathon_test::xmllint_value(marathon_path(), "string(//heat[@id='1']/heat_name)"),
              "K1 Men\tA");
}

}  // namespace
