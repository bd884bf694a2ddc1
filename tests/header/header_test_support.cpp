/*
 * Finds which elements differ between two serialised headers by parsing both and walking them in
 * step. changed_elements loads the texts and compare recurses through children paired by index.
 * node_path serves twice: it decides whether two children are the same element, and it names the
 * differences, which are listed parent before child.
 */
#include "header_test_support.h"

namespace header_test {
namespace {

std::string own_text(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node c : element.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return text;
}

void compare(pugi::xml_node a, pugi::xml_node b, std::vector<std::string>& out) {
    std::vector<pugi::xml_node> ea, eb;
    for (pugi::xml_node c : a.children()) {
        if (c.type() == pugi::node_element) ea.push_back(c);
    }
    for (pugi::xml_node c : b.children()) {
        if (c.type() == pugi::node_element) eb.push_back(c);
    }
    // With unequal counts, pairing by index would report false differences further on, so this
    // branch ends with one structure entry.
    if (ea.size() != eb.size()) {
        out.push_back("structure at " + node_path(b));
        return;
    }
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (node_path(ea[i]) != node_path(eb[i])) {
            out.push_back("structure at " + node_path(eb[i]));
            continue;
        }
        // An id is compared through the path; other attributes are not compared.
        if (own_text(ea[i]) != own_text(eb[i])) out.push_back(node_path(eb[i]));
        compare(ea[i], eb[i], out);
    }
}

}  // namespace

std::string node_path(pugi::xml_node element) {
    // The document node is no element, so the recursion through the parents ends here with an
    // empty path.
    if (!element || element.type() != pugi::node_element) return "";
    std::string step = element.name();
    if (pugi::xml_attribute id = element.attribute("id")) {
        step += "[@id=" + std::string(id.value()) + "]";
    } else {
        int position = 1;
        for (pugi::xml_node s = element.previous_sibling(element.name()); s;
             s = s.previous_sibling(element.name()))
            ++position;
        step += "[" + std::to_string(position) + "]";
    }
    return node_path(element.parent()) + "/" + step;
}

std::vector<std::string> changed_elements(const std::string& before, const std::string& after) {
    pugi::xml_document a, b;
    // Blank text nodes are kept, so a change in an element's line breaks or a blank-only value
    // counts as a change.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    a.load_buffer(before.data(), before.size(), options, pugi::encoding_latin1);
    b.load_buffer(after.data(), after.size(), options, pugi::encoding_latin1);
    std::vector<std::string> out;
    compare(a, b, out);
    return out;
}

}  // namespace header_test
