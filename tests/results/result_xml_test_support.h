#pragma once
// Shared pieces of the result XML document tests: a fixture with a temporary home, the
// program running as built (reports collected) and the clock standing at a fixed moment;
// readers of the document's nodes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "recording/recording_test_support.h"
#include "results/Class_Kestrova_result_XML.h"

namespace result_xml_test {

// The moment the fixture's clock stands at, as the document's time fields show it.
inline const std::string Fixed_Now = "2013-06-09 14:39:05";

class Result_XML_Test : public recording_test::Recording_Test {
  protected:
    void SetUp() override;

    // A document as the course export builds it: race information, heat "A1" with its
    // result element and three competitors (lanes 3, 1 and 5, lane 5 disqualified).
    void build_course(Class_Kestrova_result_XML& xml) const;

    // Queues `count` OK answers for the messages a test expects.
    void expect_messages(int count) const;
};

// Name or, for text nodes, the text of each child, in order.
std::vector<std::string> child_names(pugi::xml_node node);

// The text of the first node the XPath expression selects ("" when none).
std::string text_at(const Class_Kestrova_result_XML& xml, const std::string& xpath);

// How many nodes the XPath expression selects.
std::size_t count_at(const Class_Kestrova_result_XML& xml, const std::string& xpath);

}  // namespace result_xml_test
