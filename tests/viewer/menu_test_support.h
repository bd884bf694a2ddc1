#pragma once
// Shared pieces of the tests of the viewer's Specials and Debug menus and the frame
// export: the program's own installation, the viewer shown with a real own-container
// recording open, the error reports collected, and the temporary folder moved into the
// test's home.
#include <QAction>
#include <filesystem>
#include <functional>
#include <string>

#include "header/Cls_XML_header.h"
#include "recording/cls_AVI_handler.h"
#include "viewer/viewer_test_support.h"

namespace menu_test {

class Menu_Test : public viewer_test::Viewer_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary folder of this test.
    std::filesystem::path tmp() const { return home() / "tmp"; }

    // Writes an own container of `frames` test-pattern frames into the home, its header a
    // default one changed by `edit`; gives its path.
    std::string write_heat(const std::string& name,
                           const std::function<void(Cls_XML_header&)>& edit = {},
                           int frames = 3) const;

    // Shows the viewer and opens the recording in it.
    Frm_kanot_2& open(const std::string& path);

    // Reads what a recording file holds now, through a recording object of its own.
    static void stored(const std::string& path, const std::function<void(cls_AVI_handler&)>& read);

    std::string old_tmpdir_;
};

}  // namespace menu_test
