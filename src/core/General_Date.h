#pragma once
// The general date text of a local date and time: short date and long time,
// "yyyy-mm-dd hh:nn:ss", the same on every machine whatever its locale.
#include <string>

#include "platform/clock.h"

std::string General_Date_Text(const platform::clock::Date_Time& when);

// The general date text of now (platform clock, so tests can fix it).
std::string Now_General_Date();
