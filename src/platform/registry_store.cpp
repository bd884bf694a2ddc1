/*
 * Keeps a small registry of keys and typed values in one text file. Each operation that needs
 * stored data checks its arguments, loads the whole file into a fresh Tree and works on that; one
 * that changes something writes the whole tree back through replace_file, so nothing is cached
 * between calls. Operations on an existing key go through with_key, while create_key and
 * delete_key walk the tree themselves. Outcomes are reg_error codes, and a file that does not
 * exist reads as an empty store.
 */
#include "platform/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <map>
#include <optional>

#include "platform/paths.h"
#include "platform/replace_file.h"

// The store file is UTF-8 text, one line per key or value:
//
//   Kestrova registry 1
//   K <TAB> 80000000 <TAB> ve2_ext\shell\open
//   V <TAB> 1 <TAB> <value name> <TAB> 2268656c6c6f2200
//
// A key line gives the root in hexadecimal and the key path (empty for the root itself);
// the value lines after it belong to that key: type in decimal, name, data bytes in
// hexadecimal. In names and paths "%", control characters and DEL are written as %XX.

namespace platform::registry_store {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view store_name = "Kestrova.registry";
constexpr std::string_view first_line = "Kestrova registry 1";
// A store this large was not written by the program.
constexpr off_t max_store_size = 64 * 1024 * 1024;

struct Value_Entry {
    std::string name;
    Stored_Value value;
};

// Subkeys are held by value, so inserting or erasing one can move its neighbours: pointers to keys
// in that vector must not be used afterwards.
struct Key {
    std::string name;
    std::vector<Value_Entry> values;  // in the order they were made
    std::vector<Key> subkeys;         // in name order
};

using Tree = std::map<Root, Key>;

// Tested before tree[root] is used, which would otherwise make an entry for any number.
bool is_root(Root root) {
    return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE ||
           root == HKEY_USERS || root == HKEY_CURRENT_CONFIG;
}

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Goes through QString so that letters outside ASCII also match without regard to case, which
// comparing UTF-8 bytes would not do. Zero means the same name; the sign gives the order of
// subkeys.
int compare_names(std::string_view a, std::string_view b) {
    return QString::compare(q(a), q(b), Qt::CaseInsensitive);
}

bool same_name(std::string_view a, std::string_view b) {
    // Identical bytes are settled first, which spares the two conversions.
    return a == b || compare_names(a, b) == 0;
}

// Counts UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but counts as one, and a character
// beyond the 16-bit range counts as two.
std::size_t char_count(std::string_view s) {
    return static_cast<std::size_t>(q(s).size());
}

// ---- key paths ----------------------------------------------------------------------

struct Split_Path {
    int32_t error = reg_error::Success;
    std::vector<std::string> parts;
};

// An empty path gives no parts and so names the root itself; ve2_ext\shell\open gives three. One
// trailing backslash is dropped, while a leading or a doubled one is a bad path.
Split_Path split_path(std::string_view path) {
    Split_Path split;
    if (path.empty()) return split;
    if (path.front() == '\\') {
        split.error = reg_error::Bad_pathname;
        return split;
    }
    if (path.back() == '\\') path.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        const std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) {
            split.error = reg_error::Bad_pathname;
            return split;
        }
        if (char_count(part) > Max_key_name) {
            split.error = reg_error::Invalid_parameter;
            return split;
        }
        split.parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return split;
}

// The pointer leads into key.subkeys and holds until that vector changes.
Key* find_child(Key& key, std::string_view name) {
    for (Key& child : key.subkeys) {
        if (same_name(child.name, name)) return &child;
    }
    return nullptr;
}

Key* find_key(Key& root, const std::vector<std::string>& parts) {
    Key* key = &root;
    for (const std::string& part : parts) {
        key = find_child(*key, part);
        if (!key) return nullptr;
    }
    return key;
}

// Finds the child or inserts it in name order; `made` tells which.
Key& child_made(Key& key, const std::string& name, bool& made) {
    if (Key* found = find_child(key, name)) return *found;
    // Goes before the first child that sorts after it: with "a" and "c" present, "B" lands between
    // them. With no such child the iterator is end() and the key is appended.
    const auto at = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                                 [&](const Key& k) { return compare_names(k.name, name) > 0; });
    made = true;
    return *key.subkeys.insert(at, Key{name, {}, {}});
}

// Makes each missing part on the way down. `made` is set but not cleared, so with "a" present,
// a\b\c turns it true at "b" and it stays so. The caller must start it at false.
Key& make_key(Key& root, const std::vector<std::string>& parts, bool& made) {
    Key* key = &root;
    for (const std::string& part : parts) key = &child_made(*key, part, made);
    return *key;
}

Value_Entry* find_value(Key& key, std::string_view name) {
    for (Value_Entry& v : key.values) {
        if (same_name(v.name, name)) return &v;
    }
    return nullptr;
}

// A replaced value also keeps its place in the list, so value_names gives the same order as
// before.
void put_value(Key& key, std::string_view name, const Stored_Value& value) {
    if (Value_Entry* existing = find_value(key, name)) {
        existing->value = value;  // the name keeps the letter case it was made with
    } else {
        key.values.push_back({std::string(name), value});
    }
}

// ---- the file's text ----------------------------------------------------------------

constexpr std::array<char, 16> hex_digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Tabs part the fields and newlines the lines, so a name holding one would be read back as two;
// "%" is escaped as well to keep the coding reversible. A tab becomes %09 and "50%" becomes
// "50%25". Bytes from 0x80 up, the parts of longer UTF-8 characters, stay as they are.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '%' || b < 0x20 || b == 0x7F) {
            out += '%';
            out += hex_digits[b >> 4];
            out += hex_digits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "50%2" the sign is at index 2, and 2 + 2 is not below the
        // length 4, so the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex_value(text[i + 1]);
        const int lo = hex_value(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string to_hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Made unsigned because char may be signed, and a negative value shifted right would index
        // outside the digit table.
        const auto b = static_cast<unsigned char>(c);
        out += hex_digits[b >> 4];
        out += hex_digits[b & 15];
    }
    return out;
}

std::optional<std::string> from_hex(std::string_view text) {
    // Each byte takes two digits, so an odd length means a damaged field. Empty text is accepted
    // and gives empty data.
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hex_value(text[i]);
        const int lo = hex_value(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Takes the text only when from_chars uses it up: "12x", a leading blank and empty text give
// nothing, and so does a number too large for the type.
template <class Number>
std::optional<Number> parse_number(std::string_view text, int base) {
    Number n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

// Gives at least one field, so parse can read f[0] unchecked. Empty fields are kept: a key line
// that ends in its second tab has three, the last being the empty path of a root.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Stops with false at the first line it cannot read, and the tree may then be partly filled; load
// reports the store as bad in that case. Content of no bytes counts as an empty store, but
// otherwise the first line must match exactly.
bool parse(std::string_view content, Tree& tree) {
    if (content.empty()) return true;
    Key* current = nullptr;
    bool first = true;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        // For a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != first_line) return false;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string_view> f = split_fields(line);
        if (f[0] == "K" && f.size() == 3) {
            const auto root = parse_number<Root>(f[1], 16);
            const auto path = unescape(f[2]);
            if (!root || !is_root(*root) || !path) return false;
            const Split_Path split = split_path(*path);
            if (split.error != reg_error::Success) return false;
            bool made = false;
            // make_key also makes parents that have no line of their own, and a path met twice
            // leads to the same key. It may move other keys in memory, but the pointer is set anew
            // here and value lines add no keys, so it holds up to the next key line.
            current = &make_key(tree[*root], split.parts, made);
        } else if (f[0] == "V" && f.size() == 4 && current) {
            const auto type = parse_number<uint32_t>(f[1], 10);
            const auto name = unescape(f[2]);
            auto data = from_hex(f[3]);
            if (!type || !name || !data) return false;
            // If a key has the same value name twice, the later line wins.
            put_value(*current, *name, Stored_Value{*type, std::move(*data)});
        } else {
            return false;
        }
    }
    return !first;
}

// A key's values come straight after its line and before its subkeys, because parse gives value
// lines to the key last read. A root without values gets no line, but any other key does even when
// empty, or it would be lost on the next load.
void write_key(std::string& out, Root root, const std::string& path, const Key& key,
               bool is_root_key) {
    if (!is_root_key || !key.values.empty()) {
        out += "K\t";
        // Takes four bits at a time from the top, so the root comes out as eight digits with
        // leading zeros kept.
        for (int shift = 28; shift >= 0; shift -= 4) out += hex_digits[(root >> shift) & 15];
        out += '\t' + escape(path) + '\n';
    }
    for (const Value_Entry& v : key.values) {
        out += "V\t" + std::to_string(v.value.type) + '\t' + escape(v.name) + '\t' +
               to_hex(v.value.data) + '\n';
    }
    for (const Key& child : key.subkeys) {
        // Directly under a root no backslash is put in front: split_path would refuse the path on
        // the next load.
        write_key(out, root, path.empty() ? child.name : path + '\\' + child.name, child, false);
    }
}

std::string serialise(const Tree& tree) {
    std::string out = std::string(first_line) + '\n';
    // The map goes through the roots in ascending order, so equal trees give equal text.
    for (const auto& [root, key] : tree) write_key(out, root, std::string(), key, true);
    return out;
}

// ---- the file -----------------------------------------------------------------------

std::optional<fs::path> store_path() {
    try {
        return store_file();
    } catch (...) {
        return std::nullopt;  // the application-data folder cannot be found or made
    }
}

// Reads errno, so it must be called before anything else can change it.
int32_t read_error() {
    return (errno == EACCES || errno == EPERM) ? reg_error::Access_denied : reg_error::Io_failed;
}

int32_t load(Tree& tree) {
    const auto file = store_path();
    if (!file) return reg_error::Path_not_found;
    const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    // A file that is not there leaves the tree empty and counts as success, so the first
    // create_key can start a store.
    if (fd < 0) return errno == ENOENT ? reg_error::Success : read_error();
    std::string content;
    int32_t result = reg_error::Success;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result = read_error();
    } else if (!S_ISREG(st.st_mode)) {
        // A folder can be opened for reading without an error, so the kind of file is tested on
        // the descriptor.
        result = reg_error::Io_failed;
    } else if (st.st_size > max_store_size) {
        result = reg_error::Bad_database;
    } else {
        std::array<char, 65536> buffer;
        while (true) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            // A signal broke off the read before any data came; nothing is lost by reading again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = read_error();
                break;
            }
            if (n == 0) break;
            content.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (result == reg_error::Success && !parse(content, tree)) result = reg_error::Bad_database;
    return result;
}

int32_t save(const Tree& tree) {
    const auto file = store_path();
    if (!file) return reg_error::Path_not_found;
    const std::error_code ec = replace_file(*file, serialise(tree));
    if (!ec) return reg_error::Success;
    // A read-only file system counts as denied access and a used-up quota as a full disk.
    switch (ec.value()) {
        case EACCES:
        case EPERM:
        case EROFS:
            return reg_error::Access_denied;
        case ENOSPC:
        case EDQUOT:
            return reg_error::Disk_full;
        default:
            return reg_error::Cant_write;
    }
}

// Finds the key in a freshly loaded tree and hands it to `use`.
template <class Use>
int32_t with_key(Root root, std::string_view path, Tree& tree, Use&& use) {
    // The order of the tests decides which error is given: root, path, file, then missing key.
    // `use` runs on a key that was found, and its result is returned. The tree belongs to the
    // caller, so that `use` can change the key and then save the tree around it.
    if (!is_root(root)) return reg_error::Invalid_handle;
    const Split_Path split = split_path(path);
    if (split.error != reg_error::Success) return split.error;
    if (const int32_t loaded = load(tree); loaded != reg_error::Success) return loaded;
    // tree[root] makes an empty key for a root the file does not mention, so an empty path finds
    // its key even in a new store.
    Key* key = find_key(tree[root], split.parts);
    if (!key) return reg_error::File_not_found;
    return use(*key);
}

}  // namespace

fs::path store_file() {
    return paths::app_data_folder() / store_name;
}

int32_t open_key(Root root, std::string_view path) {
    Tree tree;
    return with_key(root, path, tree, [](Key&) { return reg_error::Success; });
}

int32_t create_key(Root root, std::string_view path) {
    if (!is_root(root)) return reg_error::Invalid_handle;
    const Split_Path split = split_path(path);
    if (split.error != reg_error::Success) return split.error;
    Tree tree;
    if (const int32_t loaded = load(tree); loaded != reg_error::Success) return loaded;
    bool made = false;
    make_key(tree[root], split.parts, made);
    // An existing path succeeds without a write; several new parts are saved in one go.
    return made ? save(tree) : reg_error::Success;
}

int32_t delete_key(Root root, std::string_view path) {
    if (!is_root(root)) return reg_error::Invalid_handle;
    const Split_Path split = split_path(path);
    if (split.error != reg_error::Success) return split.error;
    // A root cannot be deleted. The test also guards the end() - 1 below, which needs at least one
    // part.
    if (split.parts.empty()) return reg_error::Access_denied;
    Tree tree;
    if (const int32_t loaded = load(tree); loaded != reg_error::Success) return loaded;
    std::vector<std::string> parent_parts(split.parts.begin(), split.parts.end() - 1);
    Key* parent = find_key(tree[root], parent_parts);
    Key* key = parent ? find_child(*parent, split.parts.back()) : nullptr;
    if (!key) return reg_error::File_not_found;
    // Just a key without subkeys can go, and its values go with it.
    if (!key->subkeys.empty()) return reg_error::Access_denied;
    // The distance from the start of the array gives the position that erase needs. `key` must not
    // be used after this.
    parent->subkeys.erase(parent->subkeys.begin() + (key - parent->subkeys.data()));
    return save(tree);
}

int32_t query_value(Root root, std::string_view path, std::string_view name, Stored_Value& out) {
    Tree tree;
    return with_key(root, path, tree, [&](Key& key) {
        const Value_Entry* v = find_value(key, name);
        if (!v) return reg_error::File_not_found;
        // `out` is written on success alone; after an error it keeps what it held.
        out = v->value;
        return reg_error::Success;
    });
}

int32_t set_value(Root root, std::string_view path, std::string_view name,
                  const Stored_Value& value) {
    if (char_count(name) > Max_value_name) return reg_error::Invalid_parameter;
    Tree tree;
    // The key must exist already: set_value does not make it but returns File_not_found, so
    // create_key comes first. An empty value name is stored like any other.
    return with_key(root, path, tree, [&](Key& key) {
        put_value(key, name, value);
        return save(tree);
    });
}

int32_t delete_value(Root root, std::string_view path, std::string_view name) {
    Tree tree;
    return with_key(root, path, tree, [&](Key& key) {
        const Value_Entry* v = find_value(key, name);
        if (!v) return reg_error::File_not_found;
        key.values.erase(key.values.begin() + (v - key.values.data()));
        return save(tree);
    });
}

int32_t value_names(Root root, std::string_view path, std::vector<std::string>& names) {
    // Cleared before any test, so an error leaves an empty list and not the names of an earlier
    // call.
    names.clear();
    Tree tree;
    return with_key(root, path, tree, [&](Key& key) {
        for (const Value_Entry& v : key.values) names.push_back(v.name);
        return reg_error::Success;
    });
}

int32_t subkey_names(Root root, std::string_view path, std::vector<std::string>& names) {
    names.clear();
    Tree tree;
    return with_key(root, path, tree, [&](Key& key) {
        // These come in name order, whereas value_names gives the order in which the values were
        // made.
        for (const Key& k : key.subkeys) names.push_back(k.name);
        return reg_error::Success;
    });
}

// The argument is ignored, so the answer is the same whatever it names.
int32_t connect(std::string_view) {
    return reg_error::Not_supported;
}

}  // namespace platform::registry_store
