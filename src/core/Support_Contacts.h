#pragma once
// Where the operator sends error reports: the support e-mail address, postal address
// and telephone line. They are settings of the program; until the settings file holds
// them, these neutral placeholders stand in (example.org is reserved for examples).
#include <string>
#include <vector>

struct Support_Contacts {
    std::string email;
    std::vector<std::string> postal_lines;
    std::string telephone;
};

Support_Contacts Get_Support_Contacts();
