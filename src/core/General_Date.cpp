/*
 * Formats a date and time with fixed, zero-padded fields, so that the texts sort in time order.
 */
#include "core/General_Date.h"

#include <cstdio>

std::string General_Date_Text(const platform::clock::Date_Time& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string Now_General_Date() {
    return General_Date_Text(platform::clock::now());
}
