/*
 * Reads, writes, lists and deletes registry values and keys through platform::registry_store, with
 * the target held in member fields instead of being passed to each call. The association writers
 * and both ValueEx forms set those same fields for themselves, so they leave them changed for the
 * caller's next call. Associations go through WriteClassesValue, which calls the writing Value
 * once for each of two roots. Reading turns stored bytes into a variant by the stored type, and
 * writing turns a variant into bytes by m_ValueType. A failed read yields m_Default, while the
 * writing Value raises cRegistry_Error.
 */
#include "core/cRegistry.h"

#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <exception>

#include "core/Module_formatmessage.h"
#include "core/mTrace.h"
#include "platform/ansi_code_page.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/registry_store.h"
#include "platform/system_messages.h"

namespace store = platform::registry_store;
namespace reg_error = platform::registry_store::reg_error;

namespace {

// The noreturn mark matters to callers that go on to use what they have just tested, such as the
// REG_BINARY case, which dereferences its pointer right after the check.
[[noreturn]] void raise_registry(int32_t number, std::string description = {}) {
    throw cRegistry_Error(number, std::move(description));
}

// Texts cross the registry in the ANSI code page.
std::string ansi(std::string_view text) {
    // The trip to the code page and back leaves the text in the form the registry can hold, so a
    // name is looked up in the same form in which it was written.
    return platform::ansi::from_ansi(platform::ansi::to_ansi(text));
}

// A plain cast without a check: the caller has to have set one of the root key handles.
store::Root root_of(int32_t class_key) {
    return static_cast<store::Root>(class_key);
}

// Lowest byte first, the order REG_DWORD is stored in: 258 (0x102) becomes 02 01 00 00.
std::string dword_bytes(int32_t number) {
    const auto u = static_cast<uint32_t>(number);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// The inverse of dword_bytes. Missing bytes count as zero and bytes after the fourth are ignored,
// so 05 01 alone gives 261. The cast through unsigned char keeps a byte of 0x80 or more from
// spreading its sign into the higher bits.
int32_t dword_of(std::string_view data) {
    uint32_t u = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i) {
        u |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    return static_cast<int32_t>(u);
}

// REG_EXPAND_SZ when the first "%" has another "%" at least two characters further on.
uint32_t string_type(std::string_view ansi_bytes) {
    const std::size_t first = ansi_bytes.find('%');
    if (first == std::string_view::npos) return store::REG_SZ;
    // "%A%" has its signs at 0 and 2 and so is expandable, while "%%" is not. For "100%" the
    // search starts past the end, which find answers with npos.
    return ansi_bytes.find('%', first + 2) != std::string_view::npos ? store::REG_EXPAND_SZ
                                                                     : store::REG_SZ;
}

// Counts the bytes that do not have the form 10xxxxxx, as those only continue a UTF-8 character.
// An accented letter of two bytes followed by "1" counts as 2.
std::size_t character_count(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The text is trimmed so that it can stand inside a longer message. A code without a text still
// shows its number, as in "error 53".
std::string system_text(int32_t code) {
    const auto text = platform::system_messages::text(code);
    return text ? QString::fromStdString(*text).trimmed().toStdString()
                : "error " + std::to_string(code);
}

}  // namespace

std::string Registry_Variant_Text(const Registry_Variant& value) {
    // std::visit needs a callable overload for each alternative of Registry_Variant, so a type
    // added there needs one here too.
    struct Text {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int16_t v) const { return std::to_string(v); }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return mTrace::Number_Text(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Registry_Bytes& v) const {
            static constexpr char digits[] = "0123456789ABCDEF";
            std::string out;
            for (const uint8_t b : v) {
                // The blank goes in front of each byte but the first, so the text has none at its
                // end.
                if (!out.empty()) out += ' ';
                out += digits[b >> 4];
                out += digits[b & 15];
            }
            return out;
        }
    };
    return std::visit(Text{}, value);
}

cRegistry_Error::cRegistry_Error(int32_t number, std::string description)
    : platform::VbError(number, std::move(description),
                        platform::paths::program_name() + ".cRegistry") {}

// The length is counted in characters, not bytes. "pc" is stored as empty and "box" as "\\box"; a
// non-empty result makes both Value methods connect first.
void cRegistry::Machine(std::string_view name) {
    if (character_count(name) < 3) {
        m_Machine.clear();
    } else if (name.starts_with("\\\\")) {
        m_Machine = name;
    } else {
        m_Machine = "\\\\" + std::string(name);
    }
}

// Each failure to open counts as absent, so False does not tell a missing key from one that cannot
// be opened.
bool cRegistry::KeyExists() const {
    return store::open_key(root_of(m_ClassKey), ansi(m_SectionKey)) == reg_error::Success;
}

bool cRegistry::CreateKey() {
    if (store::create_key(root_of(m_ClassKey), ansi(m_SectionKey)) != reg_error::Success) {
        raise_registry(Err_Registry, "Failed to create registry Key: '" + m_SectionKey);
    }
    return true;
}

bool cRegistry::DeleteKey() {
    if (store::delete_key(root_of(m_ClassKey), ansi(m_SectionKey)) != reg_error::Success) {
        raise_registry(Err_Registry, "Failed to delete registry Key: '" +
                                         std::to_string(m_ClassKey) + "',Section: '" +
                                         m_SectionKey);
    }
    return true;
}

// Opens the key before deleting so that a key that cannot be opened and a value that cannot be
// deleted give different messages.
bool cRegistry::DeleteValue() {
    const auto root = root_of(m_ClassKey);
    const std::string path = ansi(m_SectionKey);
    const std::string where = "'" + std::to_string(m_ClassKey) + "',Section: '" + m_SectionKey;
    if (store::open_key(root, path) != reg_error::Success) {
        raise_registry(Err_Registry, "Failed to open key " + where + "' for delete access");
    }
    if (store::delete_value(root, path, ansi(m_ValueKey)) != reg_error::Success) {
        raise_registry(Err_Registry,
                       "Failed to delete registry Key: " + where + "',Key: '" + m_ValueKey);
    }
    return true;
}

// Works in the order connect, open, query, and each failure ends in m_Default. Only a key that
// fails to open shows a message box; a machine that cannot be reached goes to the trace, and a
// value that cannot be read passes silently.
Registry_Variant cRegistry::Value() {
    if (!m_Machine.empty()) {
        if (const int32_t rc = store::connect(m_Machine); rc != reg_error::Success) {
            mTrace::Trace("*cRegistry, Value: cannot reach the registry of " + m_Machine + ": " +
                          system_text(rc));
            return m_Default;
        }
    }
    const auto root = root_of(m_ClassKey);
    const std::string path = ansi(m_SectionKey);
    if (const int32_t rc = store::open_key(root, path); rc != reg_error::Success) {
        platform::prompts::message_box("Error reading registry, " +
                                       Module_formatmessage::Format_System_Error(rc));
        return m_Default;
    }
    store::Stored_Value stored;
    if (store::query_value(root, path, ansi(m_ValueKey), stored) != reg_error::Success) {
        return m_Default;
    }
    // Set only once the value has been read, so after a fallback to m_Default the type is still
    // the caller's. After a successful read, a following write uses the stored type unless
    // ValueType is set again.
    m_ValueType = static_cast<int32_t>(stored.type);
    const std::string_view data = stored.data;
    // The stored text without its terminating zero (a value stored empty reads as "").
    const auto text = [&] {
        return platform::ansi::from_ansi(data.substr(0, data.empty() ? 0 : data.size() - 1));
    };
    switch (stored.type) {
        case store::REG_SZ:
        // Only the last byte is cut off a multi-string, so the zeros between its strings are still
        // in the data handed to from_ansi.
        case store::REG_MULTI_SZ:
            return text();
        // The caller gets the expanded text, not the references as they are stored.
        case store::REG_EXPAND_SZ:
            return ExpandEnvironmentText(text());
        case store::REG_DWORD:
            return dword_of(data);
        // dword_of reads the bytes lowest first, so the result has to be turned round. Stored 00
        // 00 01 02 reads as 0x02010000 and becomes 0x00000102, which is 258.
        case store::REG_DWORD_BIG_ENDIAN: {
            int32_t reversed = 0;
            ReverseDwordBytes(dword_of(data), reversed);
            return reversed;
        }
        // REG_BINARY lands here too, along with the types not listed above: the bytes are returned
        // as stored.
        default:
            return Registry_Bytes(data.begin(), data.end());
    }
}

// The key is created before the type and the variant are looked at, so it exists afterwards even
// when the value itself is refused. Trouble with the machine or the key raises Err_Registry, and a
// failed write raises Err_Set_Value.
void cRegistry::Value(const Registry_Variant& value) {
    if (!m_Machine.empty()) {
        if (const int32_t rc = store::connect(m_Machine); rc != reg_error::Success) {
            raise_registry(Err_Registry, "Failed to connect to the registry of '" + m_Machine +
                                             "': " + system_text(rc));
        }
    }
    const auto root = root_of(m_ClassKey);
    const std::string path = ansi(m_SectionKey);
    if (store::create_key(root, path) != reg_error::Success) {
        raise_registry(Err_Registry, Set_Failed_Text(value));
    }
    const std::string name = ansi(m_ValueKey);
    // Starts as a failure, so a type without a case of its own reaches the raise at the end.
    int32_t written = reg_error::Invalid_data;
    switch (m_ValueType) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            // Takes each kind of variant through its text form, so the number 5 is stored as "5".
            // The stored type comes from the text and not from m_ValueType: "%TEMP%\x" is written
            // as REG_EXPAND_SZ even when REG_SZ was asked for. The terminating zero is added here
            // and dropped again by the reading Value.
            const std::string bytes = platform::ansi::to_ansi(Registry_Variant_Text(value));
            written = store::set_value(root, path, name, {string_type(bytes), bytes + '\0'});
            break;
        }
        case REG_BINARY: {
            // Only a byte array is accepted; a text or a number raises Err_Registry without a
            // description.
            const auto* bytes = std::get_if<Registry_Bytes>(&value);
            if (!bytes) raise_registry(Err_Registry);
            written = store::set_value(
                root, path, name, {store::REG_BINARY, std::string(bytes->begin(), bytes->end())});
            break;
        }
        case REG_DWORD:
        // Both types are stored as REG_DWORD, lowest byte first. The number reads back unchanged,
        // and m_ValueType is REG_DWORD after that read.
        case REG_DWORD_BIG_ENDIAN: {
            int32_t number = 0;
            if (const auto* i16 = std::get_if<int16_t>(&value)) {
                number = *i16;
            } else if (const auto* i32 = std::get_if<int32_t>(&value)) {
                number = *i32;
            } else {
                return;  // only integers are written; anything else writes nothing
            }
            written = store::set_value(root, path, name, {store::REG_DWORD, dword_bytes(number)});
            break;
        }
        default:
            break;  // no other type can be written: invalid data
    }
    if (written != reg_error::Success) raise_registry(Err_Set_Value, Set_Failed_Text(value));
}

// The root appears as a signed decimal number, so HKEY_LOCAL_MACHINE (0x80000002) reads as
// -2147483646.
std::string cRegistry::Set_Failed_Text(const Registry_Variant& value) const {
    return "Failed to set registry value Key: '" + std::to_string(m_ClassKey) + "',Section: '" +
           m_SectionKey + "',Key: '" + m_ValueKey + "' to value: '" + Registry_Variant_Text(value) +
           "'";
}

// The result is True on both paths, so a caller has to go by count. The list is emptied first, so
// names from an earlier call do not remain when the key cannot be read.
bool cRegistry::EnumerateValues(std::vector<std::string>& names, int32_t& count) {
    count = 0;
    names.clear();
    std::vector<std::string> found;
    if (store::value_names(root_of(m_ClassKey), ansi(m_SectionKey), found) != reg_error::Success) {
        return true;
    }
    for (std::string& name : found) {
        ++count;
        names.push_back(std::move(name));
    }
    return true;
}

// Works like EnumerateValues, but an exception on the way is raised again as
// Err_Enumerate_Sections with its own text.
bool cRegistry::EnumerateSections(std::vector<std::string>& names, int32_t& count) {
    count = 0;
    names.clear();
    try {
        std::vector<std::string> found;
        if (store::subkey_names(root_of(m_ClassKey), ansi(m_SectionKey), found) !=
            reg_error::Success) {
            return true;
        }
        for (std::string& name : found) {
            // A name ends at its first zero character, as the system hands it over.
            if (const auto zero = name.find('\0'); zero != std::string::npos) name.resize(zero);
            ++count;
            names.push_back(std::move(name));
        }
    } catch (const std::exception& e) {
        raise_registry(Err_Enumerate_Sections, e.what());
    }
    return true;
}

// Writes the same text under the classes root and then under the local machine. m_ClassKey is left
// at HKEY_LOCAL_MACHINE, while m_SectionKey is put back at the end. Callers set m_SectionKey
// before each call, relative to the classes root.
void cRegistry::WriteClassesValue(std::string_view text) {
    m_ClassKey = HKEY_CLASSES_ROOT;
    Value(std::string(text));
    const std::string section = m_SectionKey;
    m_ClassKey = HKEY_LOCAL_MACHINE;
    m_SectionKey = "SOFTWARE\\Classes\\" + section;
    Value(std::string(text));
    m_SectionKey = section;
}

// Three layers are written: the extension's key names the class, the class key holds the
// description, and the keys below "shell" hold a menu text and a command for each verb. A failing
// write raises out of here, and the keys written before it remain.
void cRegistry::CreateEXEAssociation(std::string_view program_path, std::string_view class_name,
                                     std::string_view class_description, std::string_view extension,
                                     std::string_view open_menu_text, bool print_supported,
                                     std::string_view print_menu_text, bool new_supported,
                                     std::string_view new_menu_text, bool install_supported,
                                     std::string_view install_menu_text,
                                     int32_t default_icon_index) {
    // Trims blanks, then adds the quotes that are lacking, since a program path with blanks would
    // otherwise fall apart in the command line. A path of nothing but blanks ends as a pair of
    // quotes.
    std::string quoted(program_path);
    quoted.erase(0, quoted.find_first_not_of(' '));
    quoted.erase(quoted.find_last_not_of(' ') + 1);
    if (!quoted.starts_with('"')) quoted.insert(0, "\"");
    // The size test is for a lone quote, which both starts and ends with one and would otherwise
    // count as closed.
    if (quoted.size() < 2 || !quoted.ends_with('"')) quoted += '"';

    // Set once for all the writes below, as neither writing nor WriteClassesValue changes them. An
    // empty value name addresses the key's default value, where Windows looks for class names,
    // menu texts and commands.
    m_ValueType = REG_SZ;
    m_ValueKey.clear();
    const std::string cls(class_name);
    const auto write = [&](const std::string& section, std::string_view text) {
        m_SectionKey = section;
        WriteClassesValue(text);
    };
    const auto or_default = [](std::string_view text, std::string fallback) {
        return text.empty() ? fallback : std::string(text);
    };

    // The extension is passed without its dot: "abc" gives the key ".abc".
    write("." + std::string(extension), class_name);
    write(cls, class_description);
    write(cls + "\\shell\\open", or_default(open_menu_text, "&Open"));
    // The shell puts the file's path in place of %1, and the quotes around it keep a path with
    // blanks in one argument. This "%" alone does not make the text expandable for string_type.
    write(cls + "\\shell\\open\\command", quoted + " \"%1\"");
    if (print_supported) {
        write(cls + "\\shell\\print", or_default(print_menu_text, "&Print"));
        write(cls + "\\shell\\print\\command", quoted + " /p \"%1\"");
    }
    if (install_supported) {
        write(cls + "\\shell\\add",
              or_default(install_menu_text, "&Install " + std::string(extension)));
        write(cls + "\\shell\\add\\command", quoted + " /a \"%1\"");
    }
    if (new_supported) {
        write(cls + "\\shell\\new", or_default(new_menu_text, "&New"));
        write(cls + "\\shell\\new\\command", quoted + " /n \"%1\"");
    }
    // A negative index means no icon entry. Index 0 gives the quoted path followed by ",0".
    if (default_icon_index >= 0) {
        write(cls + "\\DefaultIcon", quoted + "," + std::to_string(default_icon_index));
    }
}

// An empty list passes the length test, but the class must still exist. Once the writing starts,
// failures are swallowed step by step, so the caller does not hear of a verb that could not be
// written.
void cRegistry::CreateAdditionalEXEAssociations(std::string_view class_name,
                                                std::span<const std::string> items) {
    if (items.size() % 3 != 0) {
        raise_registry(Err_Parameter_List,
                       "Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                       "expected Name/Text/Command");
    }
    m_SectionKey = class_name;
    // Looks under whichever root m_ClassKey holds on entry, as it is not set here.
    if (!KeyExists()) {
        raise_registry(Err_Class_Not_Defined,
                       "Error - attempt to create additional associations before class defined.");
    }
    // Each step goes on when the one before it failed.
    const auto step = [](auto&& body) {
        try {
            body();
        } catch (...) {
        }
    };
    const std::string cls(class_name);
    for (std::size_t i = 0; i < items.size(); i += 3) {
        // A triple of "edit", "&Edit" and a command line puts the second under the class's
        // "\shell\edit" and the third under "\shell\edit\command".
        const std::string& verb = items[i];
        const std::string& menu_text = items[i + 1];
        const std::string& command = items[i + 2];
        step([&] { m_ValueType = REG_SZ; });
        step([&] { m_SectionKey = cls + "\\shell\\" + verb; });
        step([&] { m_ValueKey.clear(); });
        step([&] { WriteClassesValue(menu_text); });
        // Built anew from the class name, so it does not depend on how the write before it ended.
        step([&] { m_SectionKey = cls + "\\shell\\" + verb + "\\command"; });
        step([&] { m_ValueKey.clear(); });
        step([&] { WriteClassesValue(command); });
    }
}

// The arguments are only read, although they are references. The stored type is found in ValueType
// afterwards, not in type.
Registry_Variant cRegistry::ValueEx(int32_t& root, std::string& section, std::string& key,
                                    int32_t& type, Registry_Variant& default_value) {
    m_ClassKey = root;
    m_SectionKey = section;
    m_ValueKey = key;
    m_ValueType = type;
    m_Default = default_value;
    return Value();
}

void cRegistry::ValueEx(int32_t& root, std::string& section, std::string& key, int32_t& type,
                        Registry_Variant& default_value, Registry_Variant& new_value) {
    m_ClassKey = root;
    m_SectionKey = section;
    m_ValueKey = key;
    m_ValueType = type;
    m_Default = default_value;
    // Only REG_SZ falls back to the default; REG_EXPAND_SZ writes the empty text. An Empty
    // variant, "" and an array without bytes all count as empty here.
    if (m_ValueType == REG_SZ && Registry_Variant_Text(new_value).empty()) {
        new_value = m_Default;
    }
    Value(new_value);
}

// 0x01020304 becomes 0x04030201. The work is done unsigned so that the right shifts bring in zeros
// and not copies of the sign.
void cRegistry::ReverseDwordBytes(int32_t number, int32_t& result) {
    const auto u = static_cast<uint32_t>(number);
    result = static_cast<int32_t>(((u & 0xFFu) << 24) | ((u & 0xFF00u) << 8) |
                                  ((u >> 8) & 0xFF00u) | (u >> 24));
}

std::string cRegistry::ExpandEnvironmentText(std::string_view text) {
    // %NAME% becomes the variable's value; a name that is not set (or an unclosed "%")
    // stays as written. Names match without regard to letter case, as on Windows.
    const auto lookup = [](std::string_view name) -> const char* {
        // getenv needs a zero-terminated name, which a view into the middle of the text is not.
        const std::string exact(name);
        // An exact match wins over one that differs in letter case; the scan of the whole
        // environment is only the second resort.
        if (const char* value = std::getenv(exact.c_str())) return value;
        const QString wanted = QString::fromStdString(exact);
        for (char** e = environ; e && *e; ++e) {
            const std::string_view entry(*e);
            const auto eq = entry.find('=');
            if (eq == std::string_view::npos) continue;
            if (QString::compare(QString::fromUtf8(entry.data(), static_cast<qsizetype>(eq)),
                                 wanted, Qt::CaseInsensitive) == 0) {
                // Points into the environment itself, so the caller copies it at once.
                return *e + eq + 1;
            }
        }
        return nullptr;
    };
    // Values go straight to out and are not searched again, so a "%" inside a value stays as it
    // is.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('%', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : lookup(name);
        if (value) {
            out += value;
            i = close + 1;
        } else {
            // Not a reference: keep the first "%" and look again from the second.
            out += '%';
            i = open + 1;
            // Both signs of "%%" are kept and passed over, so the second cannot open a reference.
            if (name.empty()) {
                out += '%';
                i = close + 1;
            }
        }
    }
    // Adds what follows the last reference, including an unclosed "%".
    out.append(text.substr(std::min(i, text.size())));
    return out;
}
