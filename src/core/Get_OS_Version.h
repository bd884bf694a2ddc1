#pragma once
// The operating system's version as the station records it in every new recording's
// header: the major version, ".", and the minor version as two digits ("6.01" for 6.1,
// "10.00" for 10.0; a minor version of 100 or more keeps its last two digits). On Linux
// the version is that of the running kernel.
#include <string>
#include <string_view>

// The version text of the running system.
std::string Get_OS_Version();
// The same text, computed the same way (the header holds both, joined).
std::string Get_OS_Version2();

// The version text of a kernel release text such as "6.1.0-18-amd64"; parts that are
// missing or not numbers count as 0.
std::string OS_Version_Text(std::string_view release);
