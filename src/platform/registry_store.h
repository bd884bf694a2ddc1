#pragma once
// The program's registry: keys below the predefined roots, each key holding named values
// of a registry value type, kept in a file of ours ("Kestrova.registry" in the
// application-data folder) in place of the Windows registry.
//
// Every call reads the file afresh, and a change rewrites it whole through a temporary
// file and a rename, so no key stays open between calls and a crash never leaves a
// half-written store. Key and value names compare without regard to letter case, as the
// registry's do; subkeys are listed in name order, values in the order they were made.
// Results are the registry's system error codes (reg_error; 0 is success), so callers can
// show them with the system's message texts (platform/system_messages).
//
// A store file that cannot be understood is never rewritten: every call then fails with
// reg_error::Bad_database and the file stays as it is for the operator to look at.
//
// Only this computer's registry exists; connecting to another computer's is refused.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry_store {

// Predefined root key handles.
using Root = uint32_t;
inline constexpr Root HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr Root HKEY_CURRENT_USER = 0x80000001u;
inline constexpr Root HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr Root HKEY_USERS = 0x80000003u;
inline constexpr Root HKEY_CURRENT_CONFIG = 0x80000005u;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr uint32_t REG_LINK = 6;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// The system error codes the store returns.
namespace reg_error {
inline constexpr int32_t Success = 0;
inline constexpr int32_t File_not_found = 2;      // no such key or value
inline constexpr int32_t Path_not_found = 3;      // the application-data folder is missing
inline constexpr int32_t Access_denied = 5;       // a key with subkeys, a root, file rights
inline constexpr int32_t Invalid_handle = 6;      // not a predefined root
inline constexpr int32_t Invalid_data = 13;       // a value the caller could not turn into data
inline constexpr int32_t Not_supported = 50;      // another computer's registry
inline constexpr int32_t Invalid_parameter = 87;  // a name beyond its length limit
inline constexpr int32_t Disk_full = 112;
inline constexpr int32_t Bad_pathname = 161;   // a key path with an empty part
inline constexpr int32_t Bad_database = 1009;  // the store file cannot be understood
inline constexpr int32_t Cant_write = 1013;
inline constexpr int32_t Io_failed = 1016;  // the store file cannot be read
}  // namespace reg_error

// Longest key name (one part of a key path) and value name, in characters.
inline constexpr std::size_t Max_key_name = 255;
inline constexpr std::size_t Max_value_name = 16383;

// One value's type and its data bytes, exactly as stored.
struct Stored_Value {
    uint32_t type = REG_NONE;
    std::string data;
};

// The store file.
std::filesystem::path store_file();

// Key paths are texts below the root with parts separated by "\"; an empty path is the
// root itself. A path that begins with "\" or holds an empty part is Bad_pathname; one
// final "\" is ignored.

// Success when the key exists.
int32_t open_key(Root root, std::string_view path);
// Makes the key and every missing key on its path; success when it exists afterwards.
int32_t create_key(Root root, std::string_view path);
// Deletes one key that has no subkeys (Access_denied when it has, or for a root).
int32_t delete_key(Root root, std::string_view path);

// Value names: the empty name is the key's unnamed default value.
int32_t query_value(Root root, std::string_view path, std::string_view name, Stored_Value& out);
// Writes the value into an existing key, replacing a value of the same name.
int32_t set_value(Root root, std::string_view path, std::string_view name,
                  const Stored_Value& value);
int32_t delete_value(Root root, std::string_view path, std::string_view name);

// The names of the key's values (in the order they were made) or of its subkeys (in name
// order). The list is emptied first.
int32_t value_names(Root root, std::string_view path, std::vector<std::string>& names);
int32_t subkey_names(Root root, std::string_view path, std::vector<std::string>& names);

// Connecting to the registry of the named computer ("\\name"): only this computer's
// registry exists, so every name gives Not_supported.
int32_t connect(std::string_view machine);

}  // namespace platform::registry_store
