#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/replace_file.h"

namespace platform::ini_file {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

struct Line {
    std::string_view text;    // without its line end
    std::string_view ending;  // "\n", "\r\n" or empty for a last line without one
};

// Lines end in CR LF, LF or a lone CR alike; none of them belongs to the line's text.
std::vector<Line> split_lines(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        const auto end = content.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back({content, {}});
            break;
        }
        const bool cr_lf =
            content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n';
        const std::size_t ending = cr_lf ? 2 : 1;
        lines.push_back({content.substr(0, end), content.substr(end, ending)});
        content.remove_prefix(end + ending);
    }
    return lines;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_ascii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match without regard to case (full Unicode folding for names beyond ASCII).
bool same_name(std::string_view a, std::string_view b) {
    if (is_ascii(a) && is_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
        return true;
    }
    const auto qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const auto qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    return qa.compare(qb, Qt::CaseInsensitive) == 0;
}

// What one line of the file means.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;        // section or key name, trimmed
    std::size_t value_start = 0;  // key lines: offset of the value in the line
    std::string_view value;       // key lines: the value, trimmed
};

// What line i means; the first line may begin with a UTF-8 byte-order mark.
Parsed parse_line(const std::vector<Line>& lines, std::size_t i) {
    std::string_view text = lines[i].text;
    std::size_t skipped = 0;
    if (i == 0 && text.starts_with(utf8_bom)) {
        text.remove_prefix(utf8_bom.size());
        skipped = utf8_bom.size();
    }
    const std::string_view t = trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return {};
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        if (const auto close = inner.find(']'); close != std::string_view::npos)
            inner = inner.substr(0, close);
        return {Parsed::Section, trim(inner), 0, {}};
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return {};
    std::size_t start = eq + 1;
    while (start < text.size() && is_blank(text[start])) ++start;
    return {Parsed::Key, trim(text.substr(0, eq)), skipped + start, trim(text.substr(start))};
}

// Index of the first line opening the section, if any.
std::optional<std::size_t> find_section(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = parse_line(lines, i);
        if (p.kind == Parsed::Section && same_name(p.name, section)) return i;
    }
    return std::nullopt;
}

// Index of the key's line inside the section opening at `header`; the last line that
// belongs to the section's content (or the header itself) goes to `last_content`.
std::optional<std::size_t> find_key(const std::vector<Line>& lines, std::size_t header,
                                    std::string_view key, std::size_t& last_content) {
    last_content = header;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        const Parsed p = parse_line(lines, i);
        if (p.kind == Parsed::Section) break;
        if (p.kind == Parsed::Key && same_name(p.name, key)) return i;
        if (!trim(lines[i].text).empty()) last_content = i;
    }
    return std::nullopt;
}

std::string cut_to_chars(std::string_view value, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte & 0xC0) != 0x80) {  // the first byte of a character
            if (chars == max_chars) return std::string(value.substr(0, i));
            ++chars;
        }
    }
    return std::string(value);
}

// The whole content of a regular file; nothing when it cannot be read.
std::optional<std::string> read_whole(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        content.emplace();
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                content.reset();
                break;
            }
            content->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return content;
}

bool has_line_break_or_nul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool valid_names(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) return false;
    if (has_line_break_or_nul(section) || has_line_break_or_nul(key) ||
        has_line_break_or_nul(value))
        return false;
    if (section.find(']') != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos) return false;
    return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

std::string_view line_end_of(const std::vector<Line>& lines) {
    for (const Line& l : lines)
        if (!l.ending.empty()) return l.ending;
    return "\n";
}

// The file's new content with the value written.
std::string with_value(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value) {
    const std::vector<Line> lines = split_lines(content);
    const std::string_view eol = line_end_of(lines);
    const std::string key_line = std::string(key) + "=" + std::string(value);

    std::string out;
    out.reserve(content.size() + key_line.size() + section.size() + 8);
    auto append_line = [&](std::size_t i, std::string_view text) {
        out += text;
        out += lines[i].ending;
    };

    const auto header = find_section(lines, section);
    if (!header) {
        for (std::size_t i = 0; i < lines.size(); ++i) append_line(i, lines[i].text);
        if (!lines.empty() && lines.back().ending.empty()) out += eol;
        out += "[" + std::string(section) + "]";
        out += eol;
        out += key_line;
        out += eol;
        return out;
    }

    std::size_t last_content = *header;
    const auto at = find_key(lines, *header, key, last_content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (at && i == *at) {
            const Parsed p = parse_line(lines, i);
            append_line(i,
                        std::string(lines[i].text.substr(0, p.value_start)) + std::string(value));
            continue;
        }
        append_line(i, lines[i].text);
        if (!at && i == last_content) {
            if (lines[i].ending.empty()) out += eol;
            out += key_line;
            out += eol;
        }
    }
    return out;
}

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Read-only means no write permission for us, or no write bit at all: the latter holds
// also for the superuser, who passes every permission test.
std::error_code check_writable(const fs::path& path, const struct stat& st) {
    if (::access(path.c_str(), W_OK) != 0) return last_error();
    if ((st.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
    return {};
}

}  // namespace

std::string read(const fs::path& file, std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    if (file.empty() || section.empty() || key.empty()) return {};
    const auto content = read_whole(file);
    if (!content) return {};
    const std::vector<Line> lines = split_lines(*content);
    const auto header = find_section(lines, section);
    if (!header) return {};
    std::size_t last_content = 0;
    const auto at = find_key(lines, *header, key, last_content);
    if (!at) return {};
    return cut_to_chars(parse_line(lines, *at).value, max_value_chars);
}

std::error_code write(const fs::path& file, std::string_view section, std::string_view key,
                      std::string_view value) {
    section = trim(section);
    key = trim(key);
    value = trim(value);
    if (file.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (!valid_names(section, key, value)) return std::make_error_code(std::errc::invalid_argument);

    // A link to the settings file keeps pointing at it: the rewrite goes to its target.
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        const fs::path resolved = fs::canonical(file, ec);
        if (!ec) target = resolved;
    }

    struct stat st {};
    std::optional<mode_t> mode;
    std::string old_content;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        // The rename would replace a read-only file without complaint; refuse as the
        // system's own write would.
        if (const auto denied = check_writable(target, st)) return denied;
        mode = st.st_mode & 07777;
        const auto content = read_whole(target);
        if (!content) return std::make_error_code(std::errc::permission_denied);
        old_content = *content;
    } else if (errno != ENOENT) {
        return last_error();
    }

    const std::string new_content = with_value(old_content, section, key, value);
    if (mode && new_content == old_content) return {};

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat folder_st {};
    if (::stat(folder.c_str(), &folder_st) != 0) return last_error();
    if (!S_ISDIR(folder_st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    if (const auto denied = check_writable(folder, folder_st)) return denied;
    return platform::replace_file(target, new_content);
}

}  // namespace platform::ini_file
