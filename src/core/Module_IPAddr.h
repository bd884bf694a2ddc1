#pragma once
// The local host's IP address, for the about window's IP line.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Module_IPAddr {

// One IPv4 address of a network interface.
struct Interface_Address {
    std::string name;       // "eth0", "lo"
    bool up = false;        // the interface is up
    bool loopback = false;  // the interface is a loopback one
    uint32_t address = 0;   // the address in host byte order (192.168.1.20 = 0xC0A80114)
};

// The local host's first IPv4 address that is not a loopback one, of an interface that
// is up, in dotted decimal ("192.168.1.20"); "127.0.0.1" when there is none. When the
// interfaces cannot be listed it shows "Windows Sockets error  <n> has occurred. Unable
// to successfully get Host Name." (OK only) and gives an empty text.
std::string Get_Local_IP_Address();

// The address Get_Local_IP_Address picks among the interfaces, in their order.
std::string First_IPv4_Address(std::span<const Interface_Address> interfaces);

// The IPv4 addresses of this computer's interfaces in the system's order; false when they
// cannot be listed (errno tells why).
bool List_IPv4_Addresses(std::vector<Interface_Address>& addresses);

// "192.168.1.20" of 0xC0A80114.
std::string Dotted_Decimal(uint32_t address);

// Sockets need no start-up on this platform: always true.
bool Start_Sockets();
// Undoes one Start_Sockets: nothing to undo.
void Stop_Sockets();

// Bits 8 to 15 and bits 0 to 7 of a value.
uint8_t High_Byte(int32_t value);
uint8_t Low_Byte(int32_t value);

}  // namespace Module_IPAddr
