/*
 * Checks how the local IPv4 address is picked from a list of interfaces, and how bytes are taken
 * out of a word. The picking rule is tested on made-up lists first, then the real result is
 * compared with what the ip tool reports.
 */
#include "core/Module_IPAddr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

using Module_IPAddr::Interface_Address;

// An address is one number with its first part in the highest byte, so 0xC0A80114 reads
// C0.A8.01.14, which is 192.168.1.20.
TEST(Module_IPAddr, FirstAddressThatIsNotLoopbackOfAnInterfaceThatIsUp) {
    const Interface_Address lo{"lo", true, true, 0x7F000001};
    const Interface_Address eth0{"eth0", true, false, 0xC0A80114};     // 192.168.1.20
    const Interface_Address eth1{"eth1", true, false, 0x0A000005};     // 10.0.0.5
    const Interface_Address down{"eth2", false, false, 0xAC100001};    // 172.16.0.1
    // Not flagged as loopback, yet its address lies in 127.x.x.x, so the address has to be tested
    // as well as the flag.
    const Interface_Address dummy{"dummy0", true, false, 0x7F000102};  // 127.0.1.2
    struct Case {
        std::vector<Interface_Address> interfaces;
        const char* address;
    };
    // List order decides between usable interfaces, so swapping eth0 and eth1 changes the answer.
    // With none usable, even in an empty list, the result is 127.0.0.1.
    for (const Case& c : {
             Case{{lo, eth0, eth1}, "192.168.1.20"},
             Case{{lo, eth1, eth0}, "10.0.0.5"},
             Case{{down, lo, eth1}, "10.0.0.5"},
             Case{{dummy, eth0}, "192.168.1.20"},
             Case{{lo}, "127.0.0.1"},
             Case{{lo, down}, "127.0.0.1"},
             Case{{}, "127.0.0.1"},
         }) {
        EXPECT_EQ(Module_IPAddr::First_IPv4_Address(c.interfaces), c.address);
    }
    EXPECT_EQ(Module_IPAddr::Dotted_Decimal(0xFF00FF01), "255.0.255.1");
}

TEST(Module_IPAddr, BytesOfAVersionWord) {
    EXPECT_EQ(Module_IPAddr::Low_Byte(0x0202), 2);
    EXPECT_EQ(Module_IPAddr::High_Byte(0x0201), 2);
    EXPECT_EQ(Module_IPAddr::Low_Byte(0x0101), 1);
    // The high byte is bits 8 to 15 taken as unsigned, so -1 gives 255 and not a negative number.
    EXPECT_EQ(Module_IPAddr::High_Byte(-1), 0xFF);
    EXPECT_EQ(Module_IPAddr::Low_Byte(0x12345678), 0x78);
    EXPECT_TRUE(Module_IPAddr::Start_Sockets());
    Module_IPAddr::Stop_Sockets();
}

class Module_IPAddr_Test : public test_support::Temp_Home_Test {};

// The address is the system's own: the first IPv4 address `ip` lists on an interface
// that is up and not loopback, or loopback when there is none.
TEST_F(Module_IPAddr_Test, AgreesWithTheSystemsList) {
    if (!test_support::tool_available("ip")) GTEST_SKIP() << "ip is not installed";
    const auto listed = test_support::run_tool({"ip", "-4", "-o", "addr", "show", "up"});
    ASSERT_TRUE(listed.ok()) << listed.err;
    std::string expected = "127.0.0.1";
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        // "2: eth0    inet 192.0.2.2/24 brd ... scope global eth0 ..."
        std::istringstream fields(line);
        std::string index, name, family, address;
        fields >> index >> name >> family >> address;
        address = address.substr(0, address.find('/'));
        if (name == "lo" || address.starts_with("127.")) continue;
        expected = address;
        break;
    }
    EXPECT_EQ(Module_IPAddr::Get_Local_IP_Address(), expected);
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
