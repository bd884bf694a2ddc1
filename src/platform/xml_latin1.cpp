/*
 * Walks the XML once and tracks which kind of markup it is in. ASCII bytes are copied as they are
 * and alone change the context; other characters are decoded by utf8::next_code_point() and then
 * written as one byte, written as a numeric reference, or refused with an error, depending on the
 * character and the context. It expects well-formed XML, since the contexts follow from the markup
 * alone.
 */
#include "platform/xml_latin1.h"

#include "platform/utf8.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

// Decides where a reference may be written and which token ends the stretch. The two Doctype_
// kinds are apart from Comment and Instruction because they return to Doctype, not to Content.
enum class Context {
    Content,
    Tag,
    Attribute_Value,
    Comment,
    CData,
    Instruction,
    Doctype,
    Doctype_Comment,      // a comment inside the document type's internal subset
    Doctype_Instruction,  // a processing instruction there
};

bool starts_with(std::string_view text, std::size_t pos, std::string_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

}  // namespace

bool latin1_needs_reference(char32_t cp) {
    return cp > 0xFF || (cp >= 0x80 && cp <= 0x9F);
}

std::string utf8_xml_to_latin1(std::string_view xml) {
    std::string out;
    out.reserve(xml.size());
    Context context = Context::Content;
    char quote = 0;
    int doctype_depth = 0;
    std::size_t pos = 0;

    // Moves to `next` after copying the ASCII markup `token`.
    auto copy_token = [&](std::string_view token, Context next) {
        // Callers go on with `continue`, since `pos` has already moved past the token. Taking an
        // opening token whole also keeps its dashes from counting towards the closing one.
        out += token;
        pos += token.size();
        context = next;
    };

    while (pos < xml.size()) {
        const char c = xml[pos];
        if (static_cast<unsigned char>(c) < 0x80) {
            switch (context) {
                case Context::Content:
                    if (c == '<') {
                        // The longer tokens are tested first, because the two-character one for a
                        // document type also matches the start of a comment and of a CDATA
                        // section.
                        if (starts_with(xml, pos, "<!--")) {
                            copy_token("<!--", Context::Comment);
                        } else if (starts_with(xml, pos, "<![CDATA[")) {
                            copy_token("<![CDATA[", Context::CData);
                        } else if (starts_with(xml, pos, "<?")) {
                            copy_token("<?", Context::Instruction);
                        } else if (starts_with(xml, pos, "<!")) {
                            doctype_depth = 0;
                            quote = 0;
                            copy_token("<!", Context::Doctype);
                        } else {
                            copy_token("<", Context::Tag);
                        }
                        continue;
                    }
                    break;
                case Context::Tag:
                    if (c == '"' || c == '\'') {
                        // Remembered so that the other quote sign, or a ">", inside the value does
                        // not end it.
                        quote = c;
                        context = Context::Attribute_Value;
                    } else if (c == '>') {
                        context = Context::Content;
                    }
                    break;
                case Context::Attribute_Value:
                    if (c == quote) context = Context::Tag;
                    break;
                case Context::Comment:
                    if (starts_with(xml, pos, "-->")) {
                        copy_token("-->", Context::Content);
                        continue;
                    }
                    break;
                case Context::CData:
                    if (starts_with(xml, pos, "]]>")) {
                        copy_token("]]>", Context::Content);
                        continue;
                    }
                    break;
                case Context::Instruction:
                    if (starts_with(xml, pos, "?>")) {
                        copy_token("?>", Context::Content);
                        continue;
                    }
                    break;
                case Context::Doctype_Comment:
                    if (starts_with(xml, pos, "-->")) {
                        copy_token("-->", Context::Doctype);
                        continue;
                    }
                    break;
                case Context::Doctype_Instruction:
                    if (starts_with(xml, pos, "?>")) {
                        copy_token("?>", Context::Doctype);
                        continue;
                    }
                    break;
                case Context::Doctype:
                    // Quotes inside comments and instructions of the internal subset
                    // open no literal.
                    if (quote == 0 && starts_with(xml, pos, "<!--")) {
                        copy_token("<!--", Context::Doctype_Comment);
                        continue;
                    }
                    if (quote == 0 && starts_with(xml, pos, "<?")) {
                        copy_token("<?", Context::Doctype_Instruction);
                        continue;
                    }
                    // A bracket or ">" inside a quoted literal is text and must not count.
                    if (quote != 0) {
                        if (c == quote) quote = 0;
                    } else if (c == '"' || c == '\'') {
                        quote = c;
                    } else if (c == '[') {
                        // While the depth is above zero, the ">" of a declaration inside the
                        // brackets does not end the document type.
                        ++doctype_depth;
                    } else if (c == ']') {
                        --doctype_depth;
                    } else if (c == '>' && doctype_depth <= 0) {
                        context = Context::Content;
                    }
                    break;
            }
            out += c;
            ++pos;
            continue;
        }

        // A malformed byte comes back as U+FFFD and is then treated like any character beyond
        // Latin-1: reference 65533 in text, an error in a comment.
        const char32_t cp = utf8::next_code_point(xml, pos);
        if (!latin1_needs_reference(cp)) {
            // Below 0x100 the code point is the Latin-1 byte itself: C3 A9 becomes E9.
            out += static_cast<char>(cp);
        } else if (context == Context::Content || context == Context::Attribute_Value) {
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        } else {
            // The throw drops what has been converted so far, so a caller gets the whole text or
            // none.
            raise_error(vb_err::Invalid_procedure_call,
                        "A character beyond ISO-8859-1 stands where XML has no reference for it");
        }
    }
    return out;
}

}  // namespace platform
