#include "core/Non_dependant_conversions.h"

namespace Non_dependant {

std::string Bool_to_Text(bool value) {
    return value ? "True" : "False";
}

bool Text_to_Bool(std::string_view text) {
    return text == "True";
}

}  // namespace Non_dependant
