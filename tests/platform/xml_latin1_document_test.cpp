#include "platform/xml_latin1_document.h"

#include <gtest/gtest.h>

namespace {

TEST(Xml_Latin1_Document, StoredBytesAreCp1252UnlessTheySayUtf8) {
    struct Case {
        std::string bytes, text;
    };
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
         }) {
        EXPECT_EQ(platform::decode_stored_xml(c.bytes), c.text) << c.bytes;
    }
}

TEST(Xml_Latin1_Document, AFailedParseLeavesNothingAndSaysWhere) {
    pugi::xml_document doc;
    doc.append_child("old");
    const auto failure = platform::parse_xml_text(doc, "<a>\r\n<b>éé</c>\r\n</a>");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(doc.first_child());
    EXPECT_EQ(failure->line, 2u);
    EXPECT_EQ(failure->position, 8u);
    EXPECT_EQ(failure->line_text, "<b>éé</c>");

    EXPECT_FALSE(platform::parse_xml_text(doc, "<a>\r\n</a>"));
    EXPECT_STREQ(doc.first_child().name(), "a");
}

TEST(Xml_Latin1_Document, TheDeclarationAlwaysNamesLatin1) {
    pugi::xml_document doc;
    ASSERT_FALSE(platform::parse_xml_text(
        doc, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a>€</a><!--c-->"));
    EXPECT_EQ(platform::serialise_latin1_xml(doc, pugi::format_raw),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\r\n"
              "<a>&#8364;</a>\r\n<!--c-->\r\n");
}

}  // namespace
