/*
 * Finds a code's text by walking a fixed table and returns it as a new string with the line end
 * added.
 */
#include "platform/system_messages.h"

#include <array>
#include <string_view>

namespace platform::system_messages {
namespace {

struct Entry {
    int32_t code;
    std::string_view text;
};

// The length is deduced, so an entry can be added without changing a size. Order does not matter
// to the lookup, but a repeated code would find its first entry only.
constexpr std::array table{
    Entry{0, "The operation completed successfully."},
    Entry{1, "Incorrect function."},
    Entry{2, "The system cannot find the file specified."},
    Entry{3, "The system cannot find the path specified."},
    Entry{5, "Access is denied."},
    Entry{6, "The handle is invalid."},
    Entry{8, "Not enough memory resources are available to process this command."},
    Entry{13, "The data is invalid."},
    Entry{50, "The request is not supported."},
    Entry{53, "The network path was not found."},
    Entry{87, "The parameter is incorrect."},
    Entry{112, "There is not enough space on the disk."},
    Entry{161, "The specified path is invalid."},
    Entry{234, "More data is available."},
    Entry{259, "No more data is available."},
    Entry{1009, "The configuration registry database is corrupt."},
    Entry{1010, "The configuration registry key is invalid."},
    Entry{1011, "The configuration registry key could not be opened."},
    Entry{1012, "The configuration registry key could not be read."},
    Entry{1013, "The configuration registry key could not be written."},
    Entry{1016,
          "An I/O operation initiated by the registry failed unrecoverably. The registry "
          "could not read in, or write out, or flush, one of the files that contain the "
          "system's image of the registry."},
};

}  // namespace

std::optional<std::string> text(int32_t code) {
    for (const Entry& e : table) {
        // The line end is added here, so table texts are written without it: code 5 gives "Access
        // is denied." followed by "\r\n".
        if (e.code == code) return std::string(e.text) + "\r\n";
    }
    // A code outside the table, such as 4, gives no value rather than an empty text, so the caller
    // can tell.
    return std::nullopt;
}

}  // namespace platform::system_messages
