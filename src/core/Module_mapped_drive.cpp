/*
 * Finds the network share behind a folder by looking the folder up in a list of mounts. Both
 * lookups come in two forms: one reads the current table and passes it on, the other works on the
 * list it is given. Get_Network_Path turns its failures into a message box and an empty text,
 * while Get_Share_Name lets them reach the caller.
 */
#include "core/Module_mapped_drive.h"

#include <filesystem>
#include <system_error>

#include "core/Helper_Trap.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace Module_mapped_drive {
namespace {

namespace fs = std::filesystem;

// The remote-name buffer holds 255 characters with its terminating zero.
constexpr std::size_t Remote_Name_Buffer = 255;

// Gives back the empty text itself, so a check can show its message and leave in one statement.
std::string failure(const std::string& message) {
    platform::prompts::message_box(message, platform::prompts::Buttons::OK,
                                   platform::prompts::Icon::Information);
    return {};
}

}  // namespace

std::string Get_Network_Path(std::string_view device) {
    try {
        return Get_Network_Path(device, Mount_Table::Read());
    } catch (...) {
        return failure(Helper_Trap::failure_of(std::current_exception()).description);
    }
}

std::string Get_Network_Path(std::string_view device,
                             const std::vector<Mount_Table::Mount>& mounts) {
    if (!fs::path(device).is_absolute()) return failure("Error: Bad Device");
    const auto mount = Mount_Table::Mounted_At(mounts, device);
    if (!mount) return failure("Error: Bad Device");
    if (!Mount_Table::Is_Network_Type(mount->fs_type)) return failure("Error: Not Connected");
    // The terminating zero needs a place too, so a source of 254 characters passes and one of 255
    // does not.
    if (mount->source.size() >= Remote_Name_Buffer) return failure("Error: More Data");
    return mount->source;
}

std::string Get_Share_Name(std::string_view path) {
    return Get_Share_Name(path, Mount_Table::Read());
}

std::string Get_Share_Name(std::string_view path, const std::vector<Mount_Table::Mount>& mounts) {
    const fs::path given(path);
    if (!given.is_absolute()) platform::raise_error(platform::vb_err::Invalid_procedure_call);
    // Through links to the folder the path really lies in.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(given, ec);
    // When the links cannot be resolved, the path is only tidied as text, which still removes "."
    // and ".." before the lookup.
    if (ec) real = given.lexically_normal();
    const auto mount = Mount_Table::Holding(mounts, real.string());
    std::string share;
    if (mount && Mount_Table::Is_Network_Type(mount->fs_type)) share = mount->source;
    return share + std::string(path);
}

}  // namespace Module_mapped_drive
