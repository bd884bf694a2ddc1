/*
 * Checks the way of an XML document from stored bytes to a pugixml tree and back.
 * decode_stored_xml turns the bytes into UTF-8 text, parse_xml_text fills the tree or reports
 * where it failed, and serialise_latin1_xml writes ISO-8859-1 again. Characters outside Latin-1
 * become numeric references where XML allows them; elsewhere the whole document is refused with a
 * VbError.
 */
#include "platform/xml_latin1_document.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb_error.h"

namespace {

TEST(Xml_Latin1_Document, StoredBytesAreCp1252UnlessTheySayUtf8) {
    struct Case {
        std::string bytes, text;
    };
    // Byte 0x80 tells the code pages apart: it is the euro sign in cp1252 and a control character
    // in Latin-1. A UTF-8 byte order mark settles the encoding and is dropped, and a declaration
    // counts only at the very start. The text of a declaration is kept as it stands, even where it
    // no longer names the encoding of the result.
    for (const Case& c : {
             Case{"<a>\xE9\x80</a>", "<a>é€</a>"},
             Case{"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>\xE9</a>",
                  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>é</a>"},
             Case{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>"},
             Case{"<?xml version='1.0' encoding = 'utf8'?><a>é</a>",
                  "<?xml version='1.0' encoding = 'utf8'?><a>é</a>"},
             Case{"\xEF\xBB\xBF<a>é</a>", "<a>é</a>"},
             Case{"<a>\xE9</a><?xml encoding=\"utf-8\"?>", "<a>é</a><?xml encoding=\"utf-8\"?>"},
             // Only the attribute named "encoding" counts, wherever it stands.
             Case{"<?xml version=\"1.0\" encodingx=\"a\" encoding=\"utf-8\"?><a>é</a>",
                  "<?xml version=\"1.0\" encodingx=\"a\" encoding=\"utf-8\"?><a>é</a>"},
             Case{"<?xml version=\"1.0\" xencoding=\"utf-8\"?><a>\xE9</a>",
                  "<?xml version=\"1.0\" xencoding=\"utf-8\"?><a>é</a>"},
             Case{"<?xml version=\"encoding='utf-8'\"?><a>\xE9</a>",
                  "<?xml version=\"encoding='utf-8'\"?><a>é</a>"},
             Case{"<?xml-app encoding=\"utf-8\"?><a>\xE9</a>",
                  "<?xml-app encoding=\"utf-8\"?><a>é</a>"},
         }) {
        EXPECT_EQ(platform::decode_stored_xml(c.bytes), c.text) << c.bytes;
    }
}

TEST(Xml_Latin1_Document, AFailedParseLeavesNothingAndSaysWhere) {
    pugi::xml_document doc;
    // The old child makes the tree non-empty, so the check below can show that a failed parse
    // clears it.
    doc.append_child("old");
    const auto failure = platform::parse_xml_text(doc, "<a>\r\n<b>éé</c>\r\n</a>");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(doc.first_child());
    EXPECT_EQ(failure->line, 2u);
    // Positions count characters from 1, not bytes: in <b>éé</c> the c is the 8th character but
    // the 10th byte. The line text comes without its line break.
    EXPECT_EQ(failure->position, 8u);
    EXPECT_EQ(failure->line_text, "<b>éé</c>");

    EXPECT_FALSE(platform::parse_xml_text(doc, "<a>\r\n</a>"));
    EXPECT_STREQ(doc.first_child().name(), "a");
}

TEST(Xml_Latin1_Document, TheDeclarationAlwaysNamesLatin1) {
    pugi::xml_document doc;
    ASSERT_FALSE(platform::parse_xml_text(
        doc, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a>€</a><!--c-->"));
    // Only the encoding is rewritten; standalone keeps its value. The euro sign, U+20AC, becomes
    // the decimal reference 8364, and each top-level node ends in a carriage return and newline
    // even with format_raw.
    EXPECT_EQ(platform::serialise_latin1_xml(doc, pugi::format_raw),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\r\n"
              "<a>&#8364;</a>\r\n<!--c-->\r\n");
}

// Every character a station can type survives a save and a reload, in text and in
// attributes, also after a document type whose comment holds an apostrophe.
TEST(Xml_Latin1_Document, CharactersBeyondLatin1SurviveASaveAndReload) {
    const std::string text =
        "<!DOCTYPE heat [<!-- the operator's notes -->]>"
        "<heat name=\"Šťastný €\"><crew>Ångström Œuvre “Łódź” 😀</crew></heat>";
    pugi::xml_document doc;
    ASSERT_FALSE(platform::parse_xml_text(doc, text));
    // The writer makes Latin-1 while the reader may take the bytes as cp1252. Characters such as Š
    // and “ have a byte in cp1252 but none in Latin-1, so they have to be written as references.
    const std::string saved = platform::serialise_latin1_xml(doc, pugi::format_raw);
    pugi::xml_document reloaded;
    ASSERT_FALSE(platform::parse_xml_text(reloaded, platform::decode_stored_xml(saved)));
    EXPECT_STREQ(reloaded.child("heat").attribute("name").value(), "Šťastný €");
    EXPECT_STREQ(reloaded.child("heat").child_value("crew"), "Ångström Œuvre “Łódź” 😀");
}

// A name, instruction, comment or declaration value that cannot be written refuses the
// whole document before any byte of it is made.
TEST(Xml_Latin1_Document, UnwritableNamesAndDeclarationValuesAreRefused) {
    // Gives true only for a VbError, whose number and text are checked on the way; another kind of
    // exception escapes and fails the test. Each call builds its tree in a fresh document.
    const auto refused = [](const std::function<void(pugi::xml_document&)>& build) {
        pugi::xml_document doc;
        build(doc);
        try {
            platform::serialise_latin1_xml(doc, pugi::format_raw);
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
            EXPECT_NE(e.description().find("cannot be written"), std::string::npos);
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused([](pugi::xml_document& d) { d.append_child("heat€"); }));
    EXPECT_TRUE(refused(
        [](pugi::xml_document& d) { d.append_child("heat").append_attribute("Ža") = "1"; }));
    EXPECT_TRUE(refused([](pugi::xml_document& d) {
        d.append_child(pugi::node_pi).set_name("app€");
        d.append_child("heat");
    }));
    EXPECT_TRUE(refused([](pugi::xml_document& d) {
        d.append_child(pugi::node_comment).set_value("€ 5");
        d.append_child("heat");
    }));
    EXPECT_TRUE(refused([](pugi::xml_document& d) {
        // References are not recognised in an XML declaration, so a quote in a value cannot be
        // escaped: this one would end the declaration early and start an element.
        d.append_child(pugi::node_declaration).append_attribute("version") = "1.0\"?><x";
        d.append_child("heat");
    }));
    EXPECT_TRUE(refused([](pugi::xml_document& d) {
        pugi::xml_node decl = d.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("standalone") = "maybe\"";
        d.append_child("heat");
    }));
    // The accepted counterpart: both declaration values are plain, and the euro sign stands in
    // element text, where a reference can replace it.
    EXPECT_FALSE(refused([](pugi::xml_document& d) {
        pugi::xml_node decl = d.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.1";
        decl.append_attribute("standalone") = "no";
        d.append_child("heat").text() = "€";
    }));
}

}  // namespace
