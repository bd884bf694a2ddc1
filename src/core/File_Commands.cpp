/*
 * Runs the desktop registration as a table of named steps that answer with a skipped mark, an ok
 * mark and a detail text. One loop treats the outcomes alike for all steps: a skipped step is
 * traced, a failed one is shown and ends the run, and a good one passes silently.
 */
#include "core/File_Commands.h"

#include <exception>
#include <functional>

#include "core/mTrace.h"
#include "platform/file_association.h"
#include "platform/prompts.h"

namespace File_Commands {

namespace fa = platform::file_association;

bool Create_File_Association(std::string& extension, std::string& program_path,
                             std::string& class_name, std::string& description,
                             std::string& icon_path) {
    const fa::Association a{extension, program_path, class_name, description, icon_path};
    struct Step {
        const char* name;
        std::function<fa::Step_Result()> run;
    };
    // The database update follows the writing of the file type so that it can take the new type
    // in. The lambdas refer to the local `a`, so the table must not outlive this call.
    const Step steps[] = {
        {"writing the file type", [&] { return fa::write_mime_package(a); }},
        {"writing the program entry", [&] { return fa::write_desktop_entry(a); }},
        {"updating the MIME database", [] { return fa::update_mime_database(); }},
        {"setting the default application", [&] { return fa::set_default_application(a); }},
        {"installing the icon", [&] { return fa::install_icon(a); }},
    };
    for (const Step& step : steps) {
        fa::Step_Result result;
        try {
            result = step.run();
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failed step: not skipped, not ok, with its text as
            // the detail.
            result = {false, false, e.what()};
        }
        // Tested before `ok`, so a skipped step never ends the run, whatever its `ok` says.
        if (result.skipped) {
            mTrace::Trace("*Create_File_Association", std::string(step.name) + " skipped",
                          result.detail);
        } else if (!result.ok) {
            platform::prompts::message_box("Error: " + std::string(step.name) + " failed!\r\n" +
                                           result.detail);
            return false;
        }
    }
    return true;
}

}  // namespace File_Commands
