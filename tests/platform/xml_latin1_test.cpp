#include "platform/xml_latin1.h"

#include <gtest/gtest.h>

namespace {

TEST(Xml_Latin1, ReferencesInTextAndAttributesQuestionMarksElsewhere) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {
             Case{"<a>Régatta</a>", "<a>R\xE9gatta</a>"},
             Case{"<a>5 €</a>", "<a>5 &#8364;</a>"},
             Case{"<a b=\"Ž\">Å</a>", "<a b=\"&#381;\">\xC5</a>"},
             Case{"<a b='x>€'/>", "<a b='x>&#8364;'/>"},
             Case{"<a>\xC2\x80</a>", "<a>&#128;</a>"},  // C1 control: kept apart from cp1252
             Case{"<!--€ é--><a/>", "<!--? \xE9--><a/>"},
             Case{"<?pi €?><a><![CDATA[€]]>€</a>", "<?pi ?\?><a><![CDATA[?]]>&#8364;</a>"},
             Case{"<aΩ/>", "<a?/>"},
             Case{"<a>😀</a>", "<a>&#128512;</a>"},
         }) {
        EXPECT_EQ(platform::utf8_xml_to_latin1(c.in), c.out) << c.in;
    }
}

}  // namespace
