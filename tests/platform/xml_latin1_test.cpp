#include "platform/xml_latin1.h"

#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace {

TEST(Xml_Latin1, ReferencesInTextAndAttributes) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {
             Case{"<a>Régatta</a>", "<a>R\xE9gatta</a>"},
             Case{"<a>5 €</a>", "<a>5 &#8364;</a>"},
             Case{"<a b=\"Ž\">Å</a>", "<a b=\"&#381;\">\xC5</a>"},
             Case{"<a b='x>€'/>", "<a b='x>&#8364;'/>"},
             Case{"<a>\xC2\x80</a>", "<a>&#128;</a>"},  // C1 control: kept apart from cp1252
             Case{"<!--é--><?pi é?><a><![CDATA[é]]>€</a>",
                  "<!--\xE9--><?pi \xE9?><a><![CDATA[\xE9]]>&#8364;</a>"},
             // An apostrophe in a comment of the document type opens no literal.
             Case{"<!DOCTYPE a [<!-- it's --><!ENTITY e 'x'>]><a>€</a>",
                  "<!DOCTYPE a [<!-- it's --><!ENTITY e 'x'>]><a>&#8364;</a>"},
             Case{"<a>😀</a>", "<a>&#128512;</a>"},
         }) {
        EXPECT_EQ(platform::utf8_xml_to_latin1(c.in), c.out) << c.in;
    }
}

// Where no reference can stand, a character beyond Latin-1 is never written as anything
// else: the conversion fails.
TEST(Xml_Latin1, CharacterBeyondLatin1WhereNoReferenceStandsFails) {
    for (const char* in :
         {"<!--€--><a/>", "<?pi €?><a/>", "<a><![CDATA[€]]></a>", "<aΩ/>", "<a bΩ=\"1\"/>"}) {
        EXPECT_THROW(platform::utf8_xml_to_latin1(in), platform::VbError) << in;
    }
}

}  // namespace
