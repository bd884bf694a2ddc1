#pragma once
// Who stands behind the program: the support e-mail address, postal address and
// telephone line the operator sends error reports to, and the rights notice and maker's
// web address the about window shows. They are settings of the program; until the
// settings file holds them, these neutral placeholders stand in (example.org is
// reserved for examples).
#include <string>
#include <vector>

struct Support_Contacts {
    std::string email;
    std::vector<std::string> postal_lines;
    std::string telephone;
    std::string rights_notice;      // one line
    std::string maker_web_address;  // shown after the rights notice
};

Support_Contacts Get_Support_Contacts();
