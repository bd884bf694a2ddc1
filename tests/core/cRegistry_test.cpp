/*
 * Checks a registry class whose properties (root, section, value name, type, default, machine)
 * select what the next read, write or delete works on. The fixture sets those properties through
 * at(), and goes straight to the underlying store with stored() and store() to see or plant the
 * exact bytes. Reads fall back to the default and may show a message, while failed writes and
 * deletions raise a cRegistry_Error. Values travel as a variant in which monostate means no value.
 * The properties stay set between calls, so a test must set them again whenever it turns to
 * another value.
 */
#include "core/cRegistry.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/registry_store.h"
#include "support/temp_home.h"

namespace {
namespace rs = platform::registry_store;

constexpr int32_t HKCR = cRegistry::HKEY_CLASSES_ROOT;
constexpr int32_t HKLM = cRegistry::HKEY_LOCAL_MACHINE;

class cRegistry_Test : public test_support::Temp_Home_Test {
  protected:
    cRegistry reg;

    // Selects the target of the following calls. The type matters for writing; a read that finds
    // the value replaces it with the stored type, which is why reading tests leave it at 0.
    void at(int32_t root, const std::string& section, const std::string& key, int32_t type = 0) {
        reg.ClassKey(root);
        reg.SectionKey(section);
        reg.ValueKey(key);
        reg.ValueType(type);
    }

    // What the store holds, bypassing the class.
    static std::optional<rs::Stored_Value> stored(int32_t root, std::string_view section,
                                                  std::string_view key) {
        rs::Stored_Value v;
        // The store returns 0 for success; any other code, whether the key or the value is
        // missing, becomes an empty optional.
        if (rs::query_value(static_cast<rs::Root>(root), section, key, v) != 0) return {};
        return v;
    }

    static void store(int32_t root, std::string_view section, std::string_view key,
                      rs::Stored_Value v) {
        // The key must exist before a value can be set in it. A failed ASSERT leaves only this
        // helper, so the calling test would carry on.
        ASSERT_EQ(rs::create_key(static_cast<rs::Root>(root), section), 0);
        ASSERT_EQ(rs::set_value(static_cast<rs::Root>(root), section, key, v), 0);
    }

    // Runs the body and hands back the cRegistry_Error it raised.
    template <class F>
    static cRegistry_Error raised(F&& body) {
        try {
            body();
        } catch (const cRegistry_Error& e) {
            return e;
        }
        // Reached when the body raised nothing. The failure is recorded and a placeholder error
        // with number 0 is returned, so the caller's own checks still run.
        ADD_FAILURE() << "expected a cRegistry_Error";
        return cRegistry_Error(0, "none");
    }
};

TEST_F(cRegistry_Test, ANewObjectStartsEmpty) {
    EXPECT_EQ(reg.ClassKey(), 0);
    EXPECT_EQ(reg.SectionKey(), "");
    EXPECT_EQ(reg.ValueKey(), "");
    EXPECT_EQ(reg.ValueType(), 0);
    EXPECT_EQ(reg.Machine(), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.Default()));
}

TEST_F(cRegistry_Test, MachineNamesAreNormalised) {
    struct Case {
        std::string given, stored;
    };
    const Case cases[] = {
        {"", ""}, {"pc", ""}, {"pc1", "\\\\pc1"}, {"\\\\pc1", "\\\\pc1"}, {"\\\\", ""},
    };
    for (const Case& c : cases) {
        // The empty text and both two-character inputs end up empty. "pc1" gains the two leading
        // backslashes, and a name that already has them is not given a second pair.
        reg.Machine(c.given);
        EXPECT_EQ(reg.Machine(), c.stored) << c.given;
    }
}

TEST_F(cRegistry_Test, TextsAreWrittenAsAnsiWithAZeroAndReadBack) {
    at(HKLM, "Software\\Kestrova", "name", cRegistry::REG_SZ);
    reg.Value(
        std::string("Gr\xC3\xBC\xC3\x9F"
                    "e \xE2\x9C\x93"));  // "Grüße ✓"
    const auto v = stored(HKLM, "Software\\Kestrova", "name");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, rs::REG_SZ);
    // Eight bytes with the closing zero: the two accented letters take one byte each here and two
    // in UTF-8. The literal is split because an "e" directly after \xDF would be read as a further
    // hex digit.
    EXPECT_EQ(v->data, std::string("Gr\xFC\xDF"
                                   "e ?\0",
                                   8));  // cp1252, "?" for the tick
    // Cleared so that the type seen after the read can only have come from the store.
    reg.ValueType(0);
    EXPECT_EQ(std::get<std::string>(reg.Value()),
              "Gr\xC3\xBC\xC3\x9F"
              "e ?");
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_SZ);

    // Key paths and value names cross in the code page too.
    at(HKLM, "Software\\\xE2\x9C\x93", "\xE2\x9C\x93", cRegistry::REG_SZ);
    reg.Value(std::string("x"));
    EXPECT_TRUE(stored(HKLM, "Software\\?", "?"));
}

TEST_F(cRegistry_Test, TheStringTypeWrittenDependsOnThePercentSigns) {
    struct Case {
        std::string text;
        uint32_t type;
    };
    const Case cases[] = {
        {"\"C:\\Kestrova\\kestrova.exe\" \"%1\"", rs::REG_SZ},
        {"%1", rs::REG_SZ},
        {"100%%", rs::REG_SZ},
        {"%%x", rs::REG_SZ},
        {"%a%", rs::REG_EXPAND_SZ},
        {"%SystemRoot%\\system32", rs::REG_EXPAND_SZ},
        {"%%a%", rs::REG_EXPAND_SZ},
        {"", rs::REG_SZ},
    };
    // Both string types are requested for each text and give the same result, so the text alone
    // decides. It is expandable when two percent signs enclose at least one character: "%a%" and
    // "%%a%" qualify, "%1" and "100%%" do not.
    for (int32_t asked : {cRegistry::REG_SZ, cRegistry::REG_EXPAND_SZ}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            at(HKCR, "k", "v", asked);
            reg.Value(c.text);
            const auto v = stored(HKCR, "k", "v");
            ASSERT_TRUE(v);
            EXPECT_EQ(v->type, c.type);
            // The closing zero is part of the stored data, so even the empty text is stored as one
            // byte.
            EXPECT_EQ(v->data, c.text + '\0') << "size: characters plus 1";
        }
    }
}

TEST_F(cRegistry_Test, ExpandableTextsReadWithTheirVariablesReplaced) {
    setenv("SystemRoot", "/opt/windows", 1);
    // Set in upper case and referred to in lower case by one of the texts, which shows that the
    // lookup ignores letter case.
    setenv("KESTROVA_TEST_CASE", "upper", 1);
    struct Case {
        std::string stored, read;
    };
    // An unknown variable stays as it was written. Its closing percent sign can still open the
    // next name: after "%NOT_SET_ANYWHERE_42" the rest, "%SystemRoot%", is replaced.
    const Case cases[] = {
        {"%SystemRoot%\\system32", "/opt/windows\\system32"},
        {"%kestrova_test_case%/x", "upper/x"},
        {"%NOT_SET_ANYWHERE_42%\\x", "%NOT_SET_ANYWHERE_42%\\x"},
        {"%NOT_SET_ANYWHERE_42%SystemRoot%", "%NOT_SET_ANYWHERE_42/opt/windows"},
        {"50%% and %", "50%% and %"},
    };
    for (const Case& c : cases) {
        store(HKLM, "env", "v", {rs::REG_EXPAND_SZ, c.stored + '\0'});
        at(HKLM, "env", "v");
        EXPECT_EQ(std::get<std::string>(reg.Value()), c.read) << c.stored;
        EXPECT_EQ(reg.ValueType(), cRegistry::REG_EXPAND_SZ);
    }
    // The environment belongs to the whole process, so the variables are removed before other
    // tests run.
    unsetenv("SystemRoot");
    unsetenv("KESTROVA_TEST_CASE");
}

TEST_F(cRegistry_Test, StoredTypesReadAsTheirKind) {
    // The explicit lengths keep zero bytes inside the literals, which a plain C string would end
    // at.
    store(HKLM, "t", "be", {rs::REG_DWORD_BIG_ENDIAN, std::string("\x01\x02\x03\x04", 4)});
    store(HKLM, "t", "le", {rs::REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4)});
    store(HKLM, "t", "multi", {rs::REG_MULTI_SZ, std::string("one\0two\0\0", 9)});
    store(HKLM, "t", "link", {rs::REG_LINK, std::string("ab", 2)});
    store(HKLM, "t", "odd", {42, std::string("\x00\x07", 2)});
    // No data at all, not even a closing zero: the read must not assume that there is one to
    // remove.
    store(HKLM, "t", "empty", {rs::REG_SZ, ""});

    at(HKLM, "t", "be");
    EXPECT_EQ(std::get<int32_t>(reg.Value()), 0x01020304);
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_DWORD_BIG_ENDIAN);
    at(HKLM, "t", "le");
    EXPECT_EQ(std::get<int32_t>(reg.Value()), -1);
    at(HKLM, "t", "multi");
    // Of the nine stored bytes only the last zero is dropped; the zeros after "one" and "two" stay
    // as separators.
    EXPECT_EQ(std::get<std::string>(reg.Value()), std::string("one\0two\0", 8));
    at(HKLM, "t", "link");
    EXPECT_EQ(std::get<Registry_Bytes>(reg.Value()), (Registry_Bytes{'a', 'b'}));
    at(HKLM, "t", "odd");
    // A type number the class has no special handling for is handed out as raw bytes, and its
    // number is still reported.
    EXPECT_EQ(std::get<Registry_Bytes>(reg.Value()), (Registry_Bytes{0, 7}));
    EXPECT_EQ(reg.ValueType(), 42);
    at(HKLM, "t", "empty");
    EXPECT_EQ(std::get<std::string>(reg.Value()), "");
}

TEST_F(cRegistry_Test, NumbersAreWrittenAsLittleEndianDwords) {
    at(HKLM, "n", "small", cRegistry::REG_DWORD_BIG_ENDIAN);
    reg.Value(int16_t{-2});
    at(HKLM, "n", "large", cRegistry::REG_DWORD);
    reg.Value(int32_t{0x01020304});
    EXPECT_EQ(stored(HKLM, "n", "small")->type, rs::REG_DWORD);
    // The 16-bit -2 is widened with its sign to FFFFFFFE and stored lowest byte first.
    EXPECT_EQ(stored(HKLM, "n", "small")->data, std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(stored(HKLM, "n", "large")->data, std::string("\x04\x03\x02\x01", 4));

    at(HKLM, "n", "small");
    EXPECT_EQ(std::get<int32_t>(reg.Value()), -2);
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_DWORD) << "a big-endian write is stored as 4";

    // A value of another kind writes nothing and raises nothing.
    for (const Registry_Variant& other :
         {Registry_Variant(1.5), Registry_Variant("7"), Registry_Variant(Registry_Bytes{1})}) {
        at(HKLM, "n", "other", cRegistry::REG_DWORD);
        EXPECT_NO_THROW(reg.Value(other));
        // The text "7" is not converted to a number either. The name "other" is not used elsewhere
        // in the test, so finding nothing proves that no write took place.
        EXPECT_FALSE(stored(HKLM, "n", "other"));
    }
}

TEST_F(cRegistry_Test, BinaryValuesKeepExactlyTheirBytes) {
    at(HKCR, "b", "three", cRegistry::REG_BINARY);
    reg.Value(Registry_Bytes{0, 10, 255});
    at(HKCR, "b", "three");
    const auto read = std::get<Registry_Bytes>(reg.Value());
    EXPECT_EQ(read, (Registry_Bytes{0, 10, 255}));
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_BINARY);

    at(HKCR, "b", "text", cRegistry::REG_BINARY);
    const auto e = raised([&] { reg.Value(std::string("not bytes")); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Application-defined or object-defined error");
    EXPECT_TRUE(reg.KeyExists()) << "the key was made before the value was refused";
}

TEST_F(cRegistry_Test, ATypeThatCannotBeWrittenRaisesTheSetValueError) {
    at(HKLM, "Software\\K", "list", cRegistry::REG_MULTI_SZ);
    // The message carries the root as a signed decimal, so HKEY_LOCAL_MACHINE, 0x80000002, appears
    // as -2147483646.
    const auto e = raised([&] { reg.Value(std::string("a")); });
    EXPECT_EQ(e.number(), -2147194455);
    EXPECT_EQ(e.description(),
              "Failed to set registry value Key: '-2147483646',Section: 'Software\\K',Key: "
              "'list' to value: 'a'");
    EXPECT_EQ(e.source(), platform::paths::program_file().stem().string() + ".cRegistry");
}

TEST_F(cRegistry_Test, AKeyThatCannotBeMadeRaisesWithTheValueAsText) {
    at(HKCR, "\\bad", "v", cRegistry::REG_BINARY);
    // The leading backslash makes the section path unacceptable, so the write stops at the key.
    // The bytes appear in the message as two-digit hex text, "01 AB".
    const auto e = raised([&] { reg.Value(Registry_Bytes{1, 0xAB}); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(),
              "Failed to set registry value Key: '-2147483648',Section: '\\bad',Key: 'v' to "
              "value: '01 AB'");
}

TEST_F(cRegistry_Test, ReadingWhatIsNotThereGivesTheDefault) {
    store(HKLM, "Drivers32", "vidc.cdvc", {rs::REG_SZ, std::string("cdvc.dll\0", 9)});

    // A missing value in an existing key: the default, the type as it was, no message.
    at(HKLM, "Drivers32", "vidc.dvsd", 77);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.Value()));
    reg.Default(std::string("none"));
    EXPECT_EQ(std::get<std::string>(reg.Value()), "none");
    // Nothing was read, so the type set beforehand is still in place.
    EXPECT_EQ(reg.ValueType(), 77);
    EXPECT_TRUE(prompts->shown().empty());

    // Value names are found whatever their letter case.
    at(HKLM, "DRIVERS32", "vidc.CDVC");
    EXPECT_EQ(std::get<std::string>(reg.Value()), "cdvc.dll");

    // A missing key is shown, then the default.
    prompts->answer_message(platform::prompts::Answer::OK);
    // A missing key is reported to the user, unlike a missing value, so an answer has to be queued
    // before the read. The default set earlier is still in force and is returned after the
    // message.
    at(HKLM, "Drivers64", "x");
    EXPECT_EQ(std::get<std::string>(reg.Value()), "none");
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Error reading registry, The system cannot find the file "
                                       "specified.\r\n\r\nDec: 2\tHex: 2"});
}

TEST_F(cRegistry_Test, NoRootAndADamagedStoreAreShownWhenRead) {
    prompts->answer_message(platform::prompts::Answer::OK);
    at(0, "Drivers32", "x");
    // Root 0 is no valid root and gives the invalid handle message. No default was set on this
    // object, so the result holds no value.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.Value()));

    // Overwrites the store's file with text that is not a registry, so the next read must find the
    // damage and report it with another code.
    test_support::write_file(rs::store_file(), "garbage\n");
    prompts->answer_message(platform::prompts::Answer::OK);
    at(HKLM, "Drivers32", "x");
    reg.Value();
    const auto shown = prompts->messages_shown();
    // A fatal check, since indexing a shorter list below would be undefined.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Error reading registry, The handle is invalid.\r\n\r\nDec: 6\tHex: 6");
    EXPECT_EQ(shown[1],
              "Error reading registry, The configuration registry database is corrupt."
              "\r\n\r\nDec: 1009\tHex: 3F1");
}

TEST_F(cRegistry_Test, AnotherComputersRegistryIsNotThere) {
    store(HKLM, "k", "v", {rs::REG_SZ, std::string("local\0", 6)});
    at(HKLM, "k", "v", cRegistry::REG_SZ);
    // From here on values are looked for on the other computer. Reading quietly gives the default,
    // even though a local value with the same path exists, while writing raises an error.
    reg.Machine("pc1");
    reg.Default(int32_t{5});
    EXPECT_EQ(std::get<int32_t>(reg.Value()), 5);
    EXPECT_TRUE(prompts->shown().empty());

    const auto e = raised([&] { reg.Value(std::string("remote")); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(),
              "Failed to connect to the registry of '\\\\pc1': The request is not supported.");
    EXPECT_EQ(stored(HKLM, "k", "v")->data, std::string("local\0", 6));

    // Keys are always this computer's.
    EXPECT_TRUE(reg.KeyExists());
}

TEST_F(cRegistry_Test, KeysAreTestedMadeAndDeleted) {
    at(HKCR, "ve2_ext\\shell", "");
    EXPECT_FALSE(reg.KeyExists());
    // Makes the parent ve2_ext along with shell, which is why the deletion below has a key with
    // something beneath it.
    EXPECT_TRUE(reg.CreateKey());
    EXPECT_TRUE(reg.KeyExists());
    EXPECT_TRUE(reg.CreateKey()) << "an existing key is opened";

    reg.SectionKey("ve2_ext");
    // A key that still has a subkey is refused, so keys must be deleted from the bottom up: shell
    // first.
    auto e = raised([&] { reg.DeleteKey(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Failed to delete registry Key: '-2147483648',Section: 've2_ext");
    reg.SectionKey("ve2_ext\\shell");
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_FALSE(reg.KeyExists());

    reg.SectionKey("a\\\\b");
    // An empty part between two backslashes makes the path invalid, so creation fails.
    e = raised([&] { reg.CreateKey(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Failed to create registry Key: 'a\\\\b");
}

TEST_F(cRegistry_Test, ValuesAreDeleted) {
    store(HKLM, "k", "v", {rs::REG_SZ, std::string("x\0", 2)});
    at(HKLM, "k", "V");
    // The value was stored as "v" and is found as "V": deletion ignores letter case just as
    // reading does.
    EXPECT_TRUE(reg.DeleteValue());
    EXPECT_FALSE(stored(HKLM, "k", "v"));

    // The same call again now fails because the value is gone. In contrast to reading, a missing
    // target is an error here, and a missing key has its own message.
    auto e = raised([&] { reg.DeleteValue(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Failed to delete registry Key: '-2147483646',Section: 'k',Key: 'V");
    reg.SectionKey("none");
    e = raised([&] { reg.DeleteValue(); });
    EXPECT_EQ(e.description(),
              "Failed to open key '-2147483646',Section: 'none' for delete access");
}

TEST_F(cRegistry_Test, EnumerationsListNamesAndCountThem) {
    store(HKLM, "Drivers32", "vidc.dvsd", {rs::REG_SZ, std::string("a\0", 2)});
    store(HKLM, "Drivers32", "msacm.imaadpcm", {rs::REG_SZ, std::string("b\0", 2)});
    store(HKLM, "Drivers32\\Sub", "", {rs::REG_SZ, std::string("c\0", 2)});
    ASSERT_EQ(rs::create_key(rs::HKEY_LOCAL_MACHINE, "Drivers32\\Another"), 0);

    // The old entry and the count of -1 show whether the results replace what the caller passed in
    // or are added to it.
    std::vector<std::string> names{"stale"};
    int32_t count = -1;
    at(HKLM, "Drivers32", "");
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 2);
    // Values come in the order they were stored, and the one inside Sub is not included. Sections
    // list Another before Sub although Sub was made first.
    EXPECT_EQ(names, (std::vector<std::string>{"vidc.dvsd", "msacm.imaadpcm"}));
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Another", "Sub"}));

    reg.SectionKey("Drivers64");
    // A missing key counts as success with nothing found, so callers must look at the count and
    // not at the return value to learn whether anything is there.
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
    names = {"stale"};
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(cRegistry_Test, ValueExSetsTheFieldsThenReadsOrWrites) {
    int32_t root = HKLM;
    std::string section = "Software\\Kestrova";
    std::string key = "event";
    int32_t type = cRegistry::REG_SZ;
    Registry_Variant fallback = std::string("Regatta");
    Registry_Variant given = std::string();
    // Passing a sixth argument writes it. It is a named variable because the call may change it:
    // an empty text is replaced by the default and handed back.
    reg.ValueEx(root, section, key, type, fallback, given);
    EXPECT_EQ(std::get<std::string>(given), "Regatta") << "the empty text became the default";
    EXPECT_EQ(stored(HKLM, "Software\\Kestrova", "event")->data, std::string("Regatta\0", 8));

    given = std::string("Cup");
    reg.ValueEx(root, section, key, type, fallback, given);
    Registry_Variant none;
    int32_t asked = 0;
    // Without the sixth argument the call reads. The empty default and type 0 show that both the
    // text and the type come from the store.
    EXPECT_EQ(std::get<std::string>(reg.ValueEx(root, section, key, asked, none)), "Cup");
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_SZ);
    EXPECT_EQ(reg.SectionKey(), section);

    // Only the string type replaces an empty value with the default.
    int32_t binary = cRegistry::REG_BINARY;
    Registry_Variant empty_bytes = Registry_Bytes{};
    Registry_Variant fallback_bytes = Registry_Bytes{9};
    reg.ValueEx(root, section, key, binary, fallback_bytes, empty_bytes);
    EXPECT_TRUE(std::get<Registry_Bytes>(empty_bytes).empty());
}

TEST_F(cRegistry_Test, AnExeAssociationLandsUnderBothClassRoots) {
    // The spaces around the path are trimmed and the path is put in quotes. Empty verb texts get
    // the standard ones ("&Open", "&Print", "&Install ve2"), while the given text "Make" is kept.
    reg.CreateEXEAssociation("  C:\\Program Files\\Kestrova\\kestrova.exe ", "ve2_ext",
                             "Kestrova data file", "ve2", "", true, "", true, "Make", true, "", 0);
    const std::string quoted = "\"C:\\Program Files\\Kestrova\\kestrova.exe\"";
    const std::pair<std::string, std::string> expected[] = {
        {".ve2", "ve2_ext"},
        {"ve2_ext", "Kestrova data file"},
        {"ve2_ext\\shell\\open", "&Open"},
        {"ve2_ext\\shell\\open\\command", quoted + " \"%1\""},
        {"ve2_ext\\shell\\print", "&Print"},
        {"ve2_ext\\shell\\print\\command", quoted + " /p \"%1\""},
        {"ve2_ext\\shell\\add", "&Install ve2"},
        {"ve2_ext\\shell\\add\\command", quoted + " /a \"%1\""},
        {"ve2_ext\\shell\\new", "Make"},
        {"ve2_ext\\shell\\new\\command", quoted + " /n \"%1\""},
        {"ve2_ext\\DefaultIcon", quoted + ",0"},
    };
    // Each entry is expected twice with the same text, directly under the classes root and under
    // SOFTWARE\Classes of the machine root.
    for (const auto& [section, text] : expected) {
        SCOPED_TRACE(section);
        for (const auto& [root, path] :
             {std::pair{HKCR, section}, std::pair{HKLM, "SOFTWARE\\Classes\\" + section}}) {
            const auto v = stored(root, path, "");
            ASSERT_TRUE(v);
            EXPECT_EQ(v->type, rs::REG_SZ);
            EXPECT_EQ(v->data, text + '\0');
        }
    }
    // The object's own properties are used for the writing, so the caller finds them at the last
    // entry written and must set them again before further use.
    EXPECT_EQ(reg.ClassKey(), HKLM);
    EXPECT_EQ(reg.SectionKey(), "ve2_ext\\DefaultIcon");
}

TEST_F(cRegistry_Test, AnExeAssociationWithoutIconOrExtraVerbs) {
    // A path that already has quotes is not quoted twice. With the three flags false and the icon
    // index at -1, only the open verb is written.
    reg.CreateEXEAssociation("\"/usr/bin/kestrova\"", "ve2_ext", "Kestrova data file", "ve2",
                             "View", false, "", false, "", false, "", -1);
    EXPECT_EQ(stored(HKCR, "ve2_ext\\shell\\open", "")->data, std::string("View\0", 5));
    EXPECT_EQ(stored(HKCR, "ve2_ext\\shell\\open\\command", "")->data,
              std::string("\"/usr/bin/kestrova\" \"%1\"\0", 25));
    at(HKCR, "ve2_ext", "");
    std::vector<std::string> names;
    int32_t count = 0;
    reg.EnumerateSections(names, count);
    EXPECT_EQ(names, std::vector<std::string>{"shell"}) << "no DefaultIcon";
    reg.SectionKey("ve2_ext\\shell");
    reg.EnumerateSections(names, count);
    EXPECT_EQ(names, std::vector<std::string>{"open"});
}

TEST_F(cRegistry_Test, AdditionalVerbsNeedTriplesAndADefinedClass) {
    at(HKCR, "", "");
    const std::vector<std::string> four{"play", "&Play", "kestrova /play \"%1\"", "extra"};
    // Four items do not divide into triples. The class does not exist yet either, so getting this
    // error shows that the list is checked before the class.
    auto e = raised([&] { reg.CreateAdditionalEXEAssociations("ve2_ext", four); });
    EXPECT_EQ(e.number(), -2147194452);
    EXPECT_EQ(e.description(),
              "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
              "Name/Text/Command");
    EXPECT_FALSE(stored(HKCR, "ve2_ext\\shell\\play", ""));

    // An empty list has a valid length, so the call gets as far as the class check and fails
    // there.
    e = raised([&] { reg.CreateAdditionalEXEAssociations("ve2_ext", {}); });
    EXPECT_EQ(e.number(), -2147194451);
    EXPECT_EQ(e.description(),
              "Error - attempt to create additional associations before class defined.");

    ASSERT_EQ(rs::create_key(rs::HKEY_CLASSES_ROOT, "ve2_ext"), 0);
    // With the class defined, an empty list is accepted and adds nothing.
    EXPECT_NO_THROW(reg.CreateAdditionalEXEAssociations("ve2_ext", {}));
    EXPECT_EQ(reg.SectionKey(), "ve2_ext");

    const std::vector<std::string> three(four.begin(), four.begin() + 3);
    reg.CreateAdditionalEXEAssociations("ve2_ext", three);
    EXPECT_EQ(stored(HKCR, "ve2_ext\\shell\\play", "")->data, std::string("&Play\0", 6));
    EXPECT_EQ(stored(HKLM, "SOFTWARE\\Classes\\ve2_ext\\shell\\play\\command", "")->data,
              three[2] + '\0');
    EXPECT_EQ(reg.SectionKey(), "ve2_ext\\shell\\play\\command");
}

TEST_F(cRegistry_Test, AdditionalVerbsGoOnPastAFailedWrite) {
    ASSERT_EQ(rs::create_key(rs::HKEY_CLASSES_ROOT, "ve2_ext"), 0);
    at(HKCR, "", "");
    // Two triples, the first with an empty path part that makes its key impossible to create. The
    // failure raises nothing, and the second triple must still be written.
    const std::vector<std::string> items{"bad\\\\verb", "Bad", "x", "good", "Good", "y"};
    EXPECT_NO_THROW(reg.CreateAdditionalEXEAssociations("ve2_ext", items));
    EXPECT_EQ(stored(HKCR, "ve2_ext\\shell\\good\\command", "")->data, std::string("y\0", 2));
}

TEST(Registry_Variant_Text, EveryKindHasItsText) {
    EXPECT_EQ(Registry_Variant_Text({}), "");
    EXPECT_EQ(Registry_Variant_Text(int16_t{-3}), "-3");
    EXPECT_EQ(Registry_Variant_Text(int32_t{70000}), "70000");
    EXPECT_EQ(Registry_Variant_Text(1.5), "1.5");
    EXPECT_EQ(Registry_Variant_Text(std::string("t")), "t");
    // Bytes become two upper-case hex digits each, with a leading zero where needed and single
    // spaces between them. This is the form the error messages show.
    EXPECT_EQ(Registry_Variant_Text(Registry_Bytes{0, 0x1F, 0xFF}), "00 1F FF");
}

}  // namespace
