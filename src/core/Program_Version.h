#pragma once
#include <string>

// The version text: major, minor and revision numbers joined by "." ("3.0.25").
std::string Program_Version_Text();
