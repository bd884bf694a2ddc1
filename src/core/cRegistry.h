#pragma once
// The program's access object for the registry (platform/registry_store): a caller sets a
// root key, a key path, a value name and a value type, then reads or writes the value,
// tests, creates or deletes the key, deletes the value, lists the key's value or subkey
// names, or writes a whole file-type association. No key stays open between calls.
//
// Key paths, value names and string values cross the registry in the ANSI code page
// (Windows-1252): a character the code page lacks arrives as "?".
//
// Failures are raised as cRegistry_Error (a VbError with the source
// "<program>.cRegistry"), except where a member says otherwise. Only this computer's
// registry exists: with `Machine` set, reads give `Default` and writes fail, saying so.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vb_error.h"

// The variant a registry value travels in: Empty, a 16-bit or 32-bit integer, a
// floating-point number, a text, or an array of bytes.
using Registry_Bytes = std::vector<uint8_t>;
using Registry_Variant =
    std::variant<std::monostate, int16_t, int32_t, double, std::string, Registry_Bytes>;

// The text form of a variant: Empty as "", numbers in decimal, bytes as two hexadecimal
// digits each, separated by blanks ("01 02 0A").
std::string Registry_Variant_Text(const Registry_Variant& value);

class cRegistry_Error : public platform::VbError {
  public:
    // Raised with the source "<program name>.cRegistry".
    cRegistry_Error(int32_t number, std::string description);
};

class cRegistry {
  public:
    // Root key handles.
    static constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
    static constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
    // Value types.
    static constexpr int32_t REG_SZ = 1;
    static constexpr int32_t REG_EXPAND_SZ = 2;
    static constexpr int32_t REG_BINARY = 3;
    static constexpr int32_t REG_DWORD = 4;
    static constexpr int32_t REG_DWORD_BIG_ENDIAN = 5;
    static constexpr int32_t REG_LINK = 6;
    static constexpr int32_t REG_MULTI_SZ = 7;
    // Error numbers.
    static constexpr int32_t Err_Registry = 26001;
    static constexpr int32_t Err_Set_Value = static_cast<int32_t>(0x800469A9u);
    static constexpr int32_t Err_Enumerate_Sections = static_cast<int32_t>(0x800469AAu);
    static constexpr int32_t Err_Parameter_List = static_cast<int32_t>(0x800469ACu);
    static constexpr int32_t Err_Class_Not_Defined = static_cast<int32_t>(0x800469ADu);

    // Another computer's name; the let stores a name shorter than 3 characters as empty
    // (this computer) and puts "\\" in front of a name that lacks it.
    const std::string& Machine() const { return m_Machine; }
    void Machine(std::string_view name);

    bool KeyExists() const;
    // Creates the key path (or opens it); True, or raises 26001.
    bool CreateKey();
    // Deletes the key (which must have no subkeys); True, or raises 26001.
    bool DeleteKey();
    // Deletes the value `ValueKey`; True, or raises 26001.
    bool DeleteValue();

    // get: the value, as its stored type says (texts, numbers or bytes), and `ValueType`
    // set to that type. Never raises: whatever cannot be read gives `Default`; a key that
    // cannot be opened is also shown as "Error reading registry, " and the system's text.
    Registry_Variant Value();
    // let: creates the key and writes the value as `ValueType` says (see the .cpp).
    void Value(const Registry_Variant& value);

    // The key's value names or subkey names, count of them in `count`; True. A key that
    // cannot be opened gives count 0.
    bool EnumerateValues(std::vector<std::string>& names, int32_t& count);
    bool EnumerateSections(std::vector<std::string>& names, int32_t& count);

    // Writes a file class with its open (and optionally print, new, install) commands and
    // its icon under the classes root and under the local machine's "SOFTWARE\Classes".
    void CreateEXEAssociation(std::string_view program_path, std::string_view class_name,
                              std::string_view class_description, std::string_view extension,
                              std::string_view open_menu_text, bool print_supported,
                              std::string_view print_menu_text, bool new_supported,
                              std::string_view new_menu_text, bool install_supported,
                              std::string_view install_menu_text, int32_t default_icon_index);
    // More verbs of a defined class, from triples (verb key name, menu text, command).
    void CreateAdditionalEXEAssociations(std::string_view class_name,
                                         std::span<const std::string> items);

    int32_t ValueType() const { return m_ValueType; }
    void ValueType(int32_t type) { m_ValueType = type; }
    int32_t ClassKey() const { return m_ClassKey; }
    void ClassKey(int32_t root) { m_ClassKey = root; }
    const std::string& SectionKey() const { return m_SectionKey; }
    void SectionKey(std::string_view path) { m_SectionKey = path; }
    const std::string& ValueKey() const { return m_ValueKey; }
    void ValueKey(std::string_view name) { m_ValueKey = name; }
    const Registry_Variant& Default() const { return m_Default; }
    void Default(const Registry_Variant& value) { m_Default = value; }

    // get: sets ClassKey, SectionKey, ValueKey, ValueType and Default, then reads Value.
    Registry_Variant ValueEx(int32_t& root, std::string& section, std::string& key, int32_t& type,
                             Registry_Variant& default_value);
    // let: sets the same five; a string type with a new value whose text is empty writes
    // the default instead (and puts it into `new_value`); then writes Value.
    void ValueEx(int32_t& root, std::string& section, std::string& key, int32_t& type,
                 Registry_Variant& default_value, Registry_Variant& new_value);

  private:
    void WriteClassesValue(std::string_view text);
    static void ReverseDwordBytes(int32_t number, int32_t& result);
    static std::string ExpandEnvironmentText(std::string_view text);

    std::string Set_Failed_Text(const Registry_Variant& value) const;

    int32_t m_ClassKey = 0;
    std::string m_SectionKey;
    std::string m_ValueKey;
    Registry_Variant m_Default;
    int32_t m_ValueType = 0;
    std::string m_Machine;
};
