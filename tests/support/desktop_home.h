#pragma once
// A temporary home for tests of the desktop integration: besides the temporary data and
// runtime folders of Temp_Home_Test, the user's configuration folder lies in it too and
// the desktop is the generic one, so the desktop tools (update-mime-database, xdg-mime,
// gio) read and write only below the temporary home. The environment is put back after
// each test.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace test_support {

class Desktop_Home_Test : public Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path config_home() const { return home() / ".config"; }

    // The first of the programs that is not installed; empty when all are.
    static std::string missing_tool(const std::vector<std::string>& names);

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace test_support
