/*
 * Picks one IPv4 address of this computer and writes it as dotted text. Get_Local_IP_Address has
 * List_IPv4_Addresses copy the system's interface list into plain records, and First_IPv4_Address
 * then chooses among them without asking the system again. Addresses are turned into host byte
 * order while they are copied, which the shifts in the choice and in Dotted_Decimal rely on.
 */
#include "core/Module_IPAddr.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/prompts.h"

namespace Module_IPAddr {

namespace {

constexpr uint32_t Loopback = 0x7F000001;  // 127.0.0.1

// The number as the classic number-to-text form writes it: a blank in front of a number
// that is not negative.
std::string with_sign_place(int number) {
    return (number >= 0 ? " " : "") + std::to_string(number);
}

}  // namespace

std::string Dotted_Decimal(uint32_t address) {
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) +
           "." + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string First_IPv4_Address(std::span<const Interface_Address> interfaces) {
    for (const auto& entry : interfaces) {
        const bool loopback_net = (entry.address >> 24) == 127;
        if (entry.up && !entry.loopback && !loopback_net) return Dotted_Decimal(entry.address);
    }
    return Dotted_Decimal(Loopback);
}

bool List_IPv4_Addresses(std::vector<Interface_Address>& addresses) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    // Takes the list over only after getifaddrs succeeded; it is then freed on return and also
    // when push_back throws.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, freeifaddrs);
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr can be null for an interface without an address, so it is tested before the
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        addresses.push_back(Interface_Address{
            entry->ifa_name ? entry->ifa_name : "", (entry->ifa_flags & IFF_UP) != 0,
            (entry->ifa_flags & IFF_LOOPBACK) != 0, ntohl(inet->sin_addr.s_addr)});
    }
    return true;
}

std::string Get_Local_IP_Address() {
    if (!Start_Sockets()) return {};
    std::string result;
    std::vector<Interface_Address> addresses;
    if (List_IPv4_Addresses(addresses)) {
        result = First_IPv4_Address(addresses);
    } else {
        // Read before the message box, whose own calls could overwrite errno.
        const int error = errno;
        platform::prompts::message_box("Windows Sockets error " + with_sign_place(error) +
                                       " has occurred. Unable to successfully get Host Name.");
    }
    Stop_Sockets();
    return result;
}

bool Start_Sockets() {
    return true;
}

void Stop_Sockets() {}

uint8_t High_Byte(int32_t value) {
    // The cast makes the shift an unsigned one: -2 is 0xFFFFFFFE, giving 0xFF here and 0xFE in
    // Low_Byte.
    return static_cast<uint8_t>((static_cast<uint32_t>(value) >> 8) & 0xFF);
}

uint8_t Low_Byte(int32_t value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
}

}  // namespace Module_IPAddr
