/*
 * Checks how mount points are turned into network names, working from a fixed mount table so that
 * results do not depend on the computer. Mount_Table parses the text, then Get_Network_Path looks
 * up an exact mount point and shows a message if it fails, while Get_Share_Name takes any absolute
 * path and leaves local ones unchanged. A last test compares both with findmnt on the live table.
 */
#include "core/Module_mapped_drive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Mount_Table.h"
#include "platform/vb_error.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::prompts::Answer;

// This is the longest share the tests expect to be accepted; one more character, as in
// /mnt/longer, gives "More Data". It must be defined before the table text below, which uses it
// during initialization in the same order.
const std::string long_share = "//server/" + std::string(245, 's');  // 254 characters

// A mount table as /proc/self/mountinfo gives it: optional fields, escaped blanks, a
// mount stacked over another at the same point.
const std::string mountinfo =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 27 0:40 / /mnt/results rw,relatime shared:5 master:2 - cifs //finish-pc/results rw\n"
    "41 27 0:41 / /mnt/front\\040office rw - nfs4 office:/export/marathon rw\n"
    "42 27 0:42 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
    "43 27 0:43 / /mnt/stacked rw - cifs //old/share rw\n"
    "44 43 0:44 / /mnt/stacked rw - ext4 /dev/sdc1 rw\n"
    "45 27 0:45 / /mnt/long rw - cifs " +
    long_share +
    " rw\n"
    "46 27 0:46 / /mnt/longer rw - cifs " +
    long_share +
    "x rw\n"
    "garbage line\n";

TEST(Mount_Table, ParsesTheMountinfoText) {
    const auto mounts = Mount_Table::Parse_Mountinfo(mountinfo);
    // The text has ten lines, and the garbage line is dropped without disturbing the other nine.
    ASSERT_EQ(mounts.size(), 9u);
    EXPECT_EQ(mounts[1].mount_point, "/");
    EXPECT_EQ(mounts[2].source, "//finish-pc/results");
    // The type and source come after the lone dash. The number of optional fields before it
    // varies: this entry has two and the next has none, so counting fields from the start would go
    // wrong.
    EXPECT_EQ(mounts[2].fs_type, "cifs");
    // The kernel writes a blank in a path as \040, which is octal for 32.
    EXPECT_EQ(mounts[3].mount_point, "/mnt/front office");
    EXPECT_EQ(mounts[3].source, "office:/export/marathon");
}

class Module_mapped_drive_Test : public test_support::Temp_Home_Test {
  protected:
    std::vector<Mount_Table::Mount> mounts = Mount_Table::Parse_Mountinfo(mountinfo);
};

TEST_F(Module_mapped_drive_Test, NetworkPathOfAMountPoint) {
    struct Case {
        const char* device;
        std::string path;     // the result
        std::string message;  // shown, empty: none
    };
    // A trailing slash is ignored, but a path below or above a mount point is a bad device. A
    // local file system at the point counts as not connected. For /mnt/stacked the later ext4
    // mount covers the cifs one, so its old share must not be returned.
    for (const Case& c : {
             Case{"/mnt/results", "//finish-pc/results", ""},
             Case{"/mnt/results/", "//finish-pc/results", ""},
             Case{"/mnt/front office", "office:/export/marathon", ""},
             Case{"/mnt/long", long_share, ""},
             Case{"/mnt/longer", "", "Error: More Data"},
             Case{"/mnt/usb", "", "Error: Not Connected"},
             Case{"/", "", "Error: Not Connected"},
             Case{"/mnt/stacked", "", "Error: Not Connected"},
             Case{"/mnt/results/heat1", "", "Error: Bad Device"},
             Case{"/mnt", "", "Error: Bad Device"},
             Case{"Z:", "", "Error: Bad Device"},
             Case{"", "", "Error: Bad Device"},
         }) {
        // A fresh backend on each pass makes the count of shown messages start at zero again.
        prompts = &test_support::Scripted_Prompts::install();
        if (!c.message.empty()) prompts->answer_message(Answer::OK);
        EXPECT_EQ(Module_mapped_drive::Get_Network_Path(c.device, mounts), c.path) << c.device;
        if (c.message.empty()) {
            EXPECT_TRUE(prompts->shown().empty()) << c.device;
        } else {
            ASSERT_EQ(prompts->shown().size(), 1u) << c.device;
            EXPECT_EQ(prompts->shown()[0].text, c.message);
            EXPECT_EQ(prompts->shown()[0].icon, platform::prompts::Icon::Information);
        }
    }
}

TEST_F(Module_mapped_drive_Test, ShareNameLeadsThePath) {
    struct Case {
        const char* path;
        const char* result;
    };
    // The share is put in front of the whole path, mount point included: /mnt/results/heat1.ve2
    // becomes //finish-pc/results followed by that same path. A mount point matches only at a
    // folder boundary, so /mnt/resultsX is not under /mnt/results. Local mounts, including the one
    // covering /mnt/stacked, leave the path as it was.
    for (const Case c : {
             Case{"/mnt/results/heat1.ve2", "//finish-pc/results/mnt/results/heat1.ve2"},
             Case{"/mnt/results", "//finish-pc/results/mnt/results"},
             Case{"/mnt/front office/marathon.xml",
                  "office:/export/marathon/mnt/front office/marathon.xml"},
             Case{"/mnt/resultsX/a", "/mnt/resultsX/a"},
             Case{"/mnt/stacked/a", "/mnt/stacked/a"},
             Case{"/mnt/usb/a", "/mnt/usb/a"},
             Case{"/home/operator/a", "/home/operator/a"},
         }) {
        EXPECT_EQ(Module_mapped_drive::Get_Share_Name(c.path, mounts), c.result) << c.path;
    }
    // A relative or empty path belongs to no mount point and raises an error instead of being
    // returned unchanged.
    for (const char* no_place : {"results/heat1.ve2", ""}) {
        try {
            Module_mapped_drive::Get_Share_Name(no_place, mounts);
            ADD_FAILURE() << "no failure for '" << no_place << "'";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
        }
    }
}

// On this computer's own mount table the probes agree with findmnt.
TEST_F(Module_mapped_drive_Test, AgreesWithFindmnt) {
    if (!test_support::tool_available("findmnt")) GTEST_SKIP() << "findmnt is not installed";
    const auto found = test_support::run_tool(
        {"findmnt", "-n", "-o", "SOURCE,FSTYPE", "--target", home().string()});
    ASSERT_TRUE(found.ok());
    std::istringstream fields(found.out);
    std::string source, type;
    fields >> source >> type;
    const bool network = Mount_Table::Is_Network_Type(type);
    EXPECT_EQ(Module_mapped_drive::Get_Share_Name(home().string()),
              (network ? source : std::string()) + home().string());

    const auto root = test_support::run_tool({"findmnt", "-n", "-o", "SOURCE,FSTYPE", "/"});
    std::istringstream root_fields(root.out);
    root_fields >> source >> type;
    // A local root makes the lookup show a message, so an answer is queued only in that case.
    if (!Mount_Table::Is_Network_Type(type)) prompts->answer_message(Answer::OK);
    EXPECT_EQ(Module_mapped_drive::Get_Network_Path("/"),
              Mount_Table::Is_Network_Type(type) ? source : std::string());
}

}  // namespace
