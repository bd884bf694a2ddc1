/*
 * Runs the menu tests against the program's own installation, with the temporary folder moved into
 * the test's home. A test writes a recording with write_heat, opens it in the shown viewer with
 * open, and uses stored to check what the file itself holds afterwards. TMPDIR belongs to the
 * whole process, so SetUp keeps its old value and TearDown puts it back.
 */
#include "viewer/menu_test_support.h"

#include <cstdlib>

#include "app/Program_Installation.h"
#include "core/Error_Report_Call.h"
#include "platform/clock.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "viewer/Viewer_Export_Hooks.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace menu_test {

void Menu_Test::SetUp() {
    Viewer_Test::SetUp();
    // The value is copied into a string because setenv below may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    std::filesystem::create_directories(tmp());
    setenv("TMPDIR", tmp().c_str(), 1);
    Program_Installation::Install();
    // The installation puts up the error report window; the tests read the reports.
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

void Menu_Test::TearDown() {
    Viewer_Test::TearDown();
    Viewer_Open_Hooks::Install({});
    Viewer_Export_Hooks::Set_Heat_Number_Hook({});
    platform::clock::use_real();
    // Empty means there was no earlier value, so the variable is removed rather than set to an
    // empty string.
    if (old_tmpdir_.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    }
}

std::string Menu_Test::write_heat(const std::string& name,
                                  const std::function<void(Cls_XML_header&)>& edit,
                                  int frames) const {
    const std::string header = recording_test::header_text([&](Cls_XML_header& h) {
        h.Frames_no(frames);
        if (edit) edit(h);
    });
    const auto& ten = recording_test::pattern_frames();
    // frames must lie between 0 and the size of the shared pattern set, since the range is taken
    // without a check.
    const std::vector<recording_test::Frame> pictures(ten.begin(), ten.begin() + frames);
    const std::filesystem::path file = home() / name;
    test_support::write_file(file, recording_test::container_bytes(header, pictures));
    return file.string();
}

Frm_kanot_2& Menu_Test::open(const std::string& path) {
    Frm_kanot_2& form = show();
    form.Handle_Open_File(path);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, path);
    return form;
}

void Menu_Test::stored(const std::string& path, const std::function<void(cls_AVI_handler&)>& read) {
    // A separate handler reads the file from disk, so the check does not rest on what the viewer's
    // own recording object holds in memory. If opening fails, read is not called.
    cls_AVI_handler recording;
    ASSERT_TRUE(recording.Open_File(path)) << path;
    read(recording);
    recording.Close_File();
}

}  // namespace menu_test
