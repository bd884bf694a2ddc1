/*
 * Collects the recordings of one folder as sortable text. files_of gathers the paths first, then
 * fso_Youngest_files fills slots with stamp and name and sorts them. An error raised in either
 * step ends in the Error_Trap, whose result decides whether the list is kept.
 */
#include "core/fso_functions.h"

#include <filesystem>
#include <system_error>

#include "core/Error_Trap.h"
#include "core/Module_Bubblesort.h"
#include "core/Module_dependant.h"
#include "core/Non_dependant_files.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"

namespace fso_functions {
namespace fs = std::filesystem;

namespace {

// The files of the folder (not its subfolders), in the order the file system gives them.
std::vector<fs::path> files_of(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) platform::raise_error(platform::vb_err::Permission_denied);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) platform::raise_error(platform::vb_err::Permission_denied);
        // A separate error code, so an entry whose type can't be read is skipped without failing
        // the listing.
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator and stops the loop; without this
    // test a listing cut short would pass as complete.
    if (ec) platform::raise_error(platform::vb_err::Permission_denied);
    return files;
}

}  // namespace

std::vector<std::string> fso_Youngest_files(std::string_view folder) {
    std::vector<std::string> list;
    Error_Trap trap("fso_Youngest_files", "Module", "fso_functions");
    const bool done = trap.run([&] {
        if (folder.empty() || !Module_dependant::FolderExists(folder)) return;
        const std::vector<fs::path> files = files_of(fs::path(folder));
        const int16_t count = vb::To_Int16(static_cast<int64_t>(files.size()));
        if (count == 0) return;

        list.assign(static_cast<std::size_t>(count), std::string());
        std::size_t slot = 0;
        for (const fs::path& file : files) {
            const std::string name = file.filename().string();
            if (Non_dependant::File_Suffix(name) != "ve2") continue;
            if (Non_dependant::File_Size(file.string()) <= Youngest_Files_Min_Size) continue;
            // The stamp leads with the year, so comparing the texts compares the times.
            list[slot++] = Non_dependant::Last_Change_Stamp(file.string()) + name;
        }
        Module_Bubblesort::BubbleSort(list);
    });
    // A failure after the assign could leave blank or unsorted slots.
    if (!done) list.clear();
    return list;
}

}  // namespace fso_functions
