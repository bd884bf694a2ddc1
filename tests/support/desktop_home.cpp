/*
 * Points the process environment at a generic desktop below a temporary home for each test.
 * SetUp() records and clears the listed variables before setting two of them anew, and TearDown()
 * puts back what saved_ holds.
 */
#include "support/desktop_home.h"

#include <cstdlib>

#include "support/run_tool.h"

namespace test_support {
namespace {

const char* const changed_variables[] = {
    "XDG_CONFIG_HOME",  "XDG_CURRENT_DESKTOP",      "DESKTOP_SESSION",
    "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
};

}  // namespace

void Desktop_Home_Test::SetUp() {
    // The base goes first because config_home() is built from home().
    Temp_Home_Test::SetUp();
    for (const char* name : changed_variables) {
        const char* value = std::getenv(name);
        // An empty optional marks a variable that was not set, so TearDown() unsets it.
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        unsetenv(name);
    }
    std::filesystem::create_directories(config_home());
    setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "X-Generic", 1);
}

void Desktop_Home_Test::TearDown() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    saved_.clear();
    Temp_Home_Test::TearDown();
}

std::string Desktop_Home_Test::missing_tool(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!tool_available(name)) return name;
    }
    return {};
}

}  // namespace test_support
