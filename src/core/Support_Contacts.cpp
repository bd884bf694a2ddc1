/*
 * Builds a new record on each call, its values in the struct's member order.
 */
#include "core/Support_Contacts.h"

Support_Contacts Get_Support_Contacts() {
    return Support_Contacts{
        "support@example.org",      {"Kestrova support", "(postal address not set)"},
        "(telephone line not set)", "(rights notice not set)",
        "www.example.org",
    };
}
