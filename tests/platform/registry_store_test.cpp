/*
 * Exercises the registry store through its functions: keys and values are made under a root and a
 * path, listed, read back and deleted, and the outcome is checked as a reg_error code. The fixture
 * derives from Temp_Home_Test, and store() names the one file below data_home() that holds the
 * keys and values. Some tests go round the functions and put damaged text, a folder or an unusable
 * data folder in that file's place, to fix which error comes back. A key has to exist before a
 * value can be set in it, so the value tests begin with create_key.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace {
namespace fs = std::filesystem;
namespace rs = platform::registry_store;
namespace err = platform::registry_store::reg_error;

constexpr rs::Root HKCR = rs::HKEY_CLASSES_ROOT;
constexpr rs::Root HKLM = rs::HKEY_LOCAL_MACHINE;

class Registry_Store_Test : public test_support::Temp_Home_Test {
  protected:
    // This has to be the path the store itself uses: the tests that plant damaged content or a
    // folder here reach the store only because the two agree.
    fs::path store() const { return data_home() / "Kestrova" / "Kestrova.registry"; }

    // ASSERT_ macros cannot stand in a function that returns a value, so a failed listing is
    // recorded as a failure and the names are returned all the same for the caller to compare.
    std::vector<std::string> subkeys(rs::Root root, std::string_view path) {
        std::vector<std::string> names;
        EXPECT_EQ(rs::subkey_names(root, path, names), err::Success);
        return names;
    }
};

TEST_F(Registry_Store_Test, KeysAreMadeAlongTheirPathAndFoundWithoutRegardToCase) {
    EXPECT_EQ(rs::open_key(HKCR, "ve2_ext"), err::File_not_found);
    // One call makes all three levels; the opens below find the upper two as keys of their own.
    EXPECT_EQ(rs::create_key(HKCR, "ve2_ext\\shell\\open\\command"), err::Success);
    EXPECT_EQ(rs::open_key(HKCR, "ve2_ext"), err::Success);
    EXPECT_EQ(rs::open_key(HKCR, "VE2_EXT\\Shell\\OPEN"), err::Success);
    // One backslash at the end is accepted, while a leading or doubled one is Bad_pathname in
    // PathsAndRootsThatNameNoKey.
    EXPECT_EQ(rs::open_key(HKCR, "ve2_ext\\shell\\open\\command\\"), err::Success);
    EXPECT_EQ(rs::open_key(HKLM, "ve2_ext"), err::File_not_found) << "roots are apart";
    EXPECT_EQ(rs::open_key(HKCR, ""), err::Success) << "the root itself";

    // Making it again, in other letters, changes nothing.
    EXPECT_EQ(rs::create_key(HKCR, "VE2_EXT\\SHELL"), err::Success);
    // Comparing whole lists shows that the second create added no sibling key and did not change
    // the spelling first stored.
    EXPECT_EQ(subkeys(HKCR, ""), std::vector<std::string>{"ve2_ext"});
    EXPECT_EQ(subkeys(HKCR, "ve2_ext"), std::vector<std::string>{"shell"});
}

TEST_F(Registry_Store_Test, SubkeysAreListedInNameOrderValuesInTheOrderMade) {
    // The names are made out of order, so a sorted listing cannot be mere insertion order. The
    // first call also makes "Software" on the way.
    for (const char* name : {"zeta", "Alpha", "beta"}) {
        ASSERT_EQ(rs::create_key(HKLM, std::string("Software\\") + name), err::Success);
    }
    EXPECT_EQ(subkeys(HKLM, "Software"), (std::vector<std::string>{"Alpha", "beta", "zeta"}));

    // The empty name is a value name like the others and keeps its place in the order. The length
    // 2 keeps the zero byte in the data, since a string built from the bare literal would stop
    // before it.
    for (const char* name : {"z", "", "a"}) {
        ASSERT_EQ(rs::set_value(HKLM, "Software", name, {rs::REG_SZ, std::string("x\0", 2)}),
                  err::Success);
    }
    // The vector starts filled to show that the listing replaces its content instead of adding to
    // it.
    std::vector<std::string> names{"left over"};
    EXPECT_EQ(rs::value_names(HKLM, "Software", names), err::Success);
    EXPECT_EQ(names, (std::vector<std::string>{"z", "", "a"}));
}

TEST_F(Registry_Store_Test, PathsAndRootsThatNameNoKey) {
    struct Case {
        rs::Root root;
        std::string path;
        int32_t expected;
    };
    // Creating and opening must give the same code for each row, so a malformed path or root is
    // told apart from a key that is merely absent.
    const Case cases[] = {
        {0, "Software", err::Invalid_handle},
        {0x80000004u, "Software", err::Invalid_handle},
        {HKLM, "\\Software", err::Bad_pathname},
        {HKLM, "Software\\\\Classes", err::Bad_pathname},
        {HKLM, std::string(256, 'k'), err::Invalid_parameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(rs::create_key(c.root, c.path), c.expected);
        EXPECT_EQ(rs::open_key(c.root, c.path), c.expected);
    }
    // 255 characters is the longest key name accepted; the 256 in the table above is the first
    // length refused.
    EXPECT_EQ(rs::create_key(HKLM, std::string(255, 'k')), err::Success);
}

TEST_F(Registry_Store_Test, DeletingKeys) {
    ASSERT_EQ(rs::create_key(HKCR, ".ve2"), err::Success);
    ASSERT_EQ(rs::create_key(HKCR, "ve2_ext\\shell"), err::Success);
    // A key goes only once its subkeys are gone, so the child is deleted first below and the same
    // call on the parent then succeeds.
    EXPECT_EQ(rs::delete_key(HKCR, "ve2_ext"), err::Access_denied) << "it has a subkey";
    EXPECT_EQ(rs::delete_key(HKCR, ""), err::Access_denied) << "a root stays";
    EXPECT_EQ(rs::delete_key(HKCR, "nothing"), err::File_not_found);
    EXPECT_EQ(rs::delete_key(HKCR, "VE2_EXT\\SHELL"), err::Success);
    EXPECT_EQ(rs::delete_key(HKCR, "ve2_ext"), err::Success);
    EXPECT_EQ(subkeys(HKCR, ""), std::vector<std::string>{".ve2"});
}

TEST_F(Registry_Store_Test, ValuesKeepTypeAndEveryByteAcrossTheFile) {
    ASSERT_EQ(rs::create_key(HKCR, "k"), err::Success);
    // Tab and newline separate the fields and records of the store file and a percent sign begins
    // an escape, so this name survives only if all three are escaped on writing and restored on
    // reading.
    const std::string awkward_name = "50%\ttab\nline \xC3\xBC";
    // Lengths are given because the data holds zero bytes: the REG_MULTI_SZ row is a, 0, b, 0, 0,
    // which makes 5. The last row shows that empty data is a value too, not a missing one.
    const rs::Stored_Value values[] = {
        {rs::REG_SZ, std::string("text\0", 5)},
        {rs::REG_BINARY, std::string("\0\n\r\t%\xFF", 6)},
        {rs::REG_DWORD, std::string("\x01\x00\x00\x80", 4)},
        {rs::REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {rs::REG_NONE, std::string()},
    };
    // Each round sets the same name again, so the new type must replace the old one together with
    // the data.
    for (const auto& v : values) {
        SCOPED_TRACE(v.type);
        ASSERT_EQ(rs::set_value(HKCR, "k", awkward_name, v), err::Success);
        rs::Stored_Value back;
        ASSERT_EQ(rs::query_value(HKCR, "K", awkward_name, back), err::Success);
        EXPECT_EQ(back.type, v.type);
        EXPECT_EQ(back.data, v.data);
    }
    const std::string file = test_support::read_file(store());
    EXPECT_TRUE(file.starts_with("Kestrova registry 1\n"));
    // The last round has left an empty value under a name without a carriage return, so this shows
    // that the file's lines end in a bare newline.
    EXPECT_EQ(file.find('\r'), std::string::npos);
}

TEST_F(Registry_Store_Test, ValueNamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(rs::create_key(HKLM, "Drivers32"), err::Success);
    ASSERT_EQ(rs::set_value(HKLM, "Drivers32", "vidc.cdvc", {rs::REG_SZ, std::string("a\0", 2)}),
              err::Success);
    // Setting the value under another spelling replaces its data but adds no second entry and
    // leaves the stored name alone.
    ASSERT_EQ(rs::set_value(HKLM, "Drivers32", "VIDC.CDVC", {rs::REG_SZ, std::string("b\0", 2)}),
              err::Success);
    rs::Stored_Value v;
    ASSERT_EQ(rs::query_value(HKLM, "drivers32", "vidc.CDVC", v), err::Success);
    EXPECT_EQ(v.data, std::string("b\0", 2));
    std::vector<std::string> names;
    rs::value_names(HKLM, "Drivers32", names);
    EXPECT_EQ(names, std::vector<std::string>{"vidc.cdvc"});
}

TEST_F(Registry_Store_Test, MissingValuesAndKeys) {
    // The marker text shows that a failed query leaves the caller's value as it was.
    rs::Stored_Value v{rs::REG_SZ, "untouched"};
    EXPECT_EQ(rs::query_value(HKCR, "none", "x", v), err::File_not_found);
    EXPECT_EQ(rs::set_value(HKCR, "none", "x", {rs::REG_SZ, "a"}), err::File_not_found);
    ASSERT_EQ(rs::create_key(HKCR, "k"), err::Success);
    EXPECT_EQ(rs::query_value(HKCR, "k", "x", v), err::File_not_found);
    EXPECT_EQ(v.data, "untouched");
    EXPECT_EQ(rs::delete_value(HKCR, "k", "x"), err::File_not_found);
    ASSERT_EQ(rs::set_value(HKCR, "k", "x", {rs::REG_SZ, "a"}), err::Success);
    EXPECT_EQ(rs::delete_value(HKCR, "k", "X"), err::Success);
    EXPECT_EQ(rs::query_value(HKCR, "k", "x", v), err::File_not_found);
    // A failed listing differs from a failed query: it empties the caller's vector, so stale names
    // cannot be taken for a result.
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(rs::subkey_names(HKCR, "none", names), err::File_not_found);
    EXPECT_TRUE(names.empty());
}

TEST_F(Registry_Store_Test, AStoreThatCannotBeUnderstoodIsRefusedAndLeftAsItIs) {
    // All but the first begin with the right header, so their refusal comes from the records after
    // it. One bad record spoils the whole file: in the third, key A is well formed, yet opening it
    // still gives Bad_database.
    const std::string damaged[] = {
        "not a registry\n",
        "Kestrova registry 1\nV\t1\tname\t00\n",               // a value before any key
        "Kestrova registry 1\nK\t80000002\tA\nV\t1\tn\t0g\n",  // not hexadecimal
        "Kestrova registry 1\nK\t12345678\tA\n",               // not a root
        "Kestrova registry 1\nK\t80000002\tA\\\\B\n",          // empty key name
        "Kestrova registry 1\nK\t80000002\tA%2\n",             // cut escape
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        test_support::write_file(store(), content);
        EXPECT_EQ(rs::open_key(HKLM, "A"), err::Bad_database);
        EXPECT_EQ(rs::create_key(HKLM, "B"), err::Bad_database);
        // create_key has to fail before it writes, as a fresh store saved here would wipe out
        // content that might still be recovered.
        EXPECT_EQ(test_support::read_file(store()), content);
    }
}

TEST_F(Registry_Store_Test, AStoreThatCannotBeReachedOrWritten) {
    fs::create_directories(store());  // a folder where the file should be
    // The root opens with an ordinary store, so this error comes from the folder in the file's
    // place and not from an absent key.
    EXPECT_EQ(rs::open_key(HKLM, ""), err::Io_failed);
    fs::remove(store());

    const fs::path blocked = home() / "blocked";
    test_support::write_file(blocked, "a file, not a folder");
    // The data folder now lies at a plain file, so no folder can be made below it. The test relies
    // on the store looking the variable up again at the next call.
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    EXPECT_EQ(rs::create_key(HKLM, "A"), err::Path_not_found);
}

TEST_F(Registry_Store_Test, EveryComputerNameIsRefused) {
    EXPECT_EQ(rs::connect("\\\\pc1"), err::Not_supported);
}

}  // namespace
