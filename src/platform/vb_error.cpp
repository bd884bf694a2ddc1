/*
 * Pairs run-time error numbers with their texts and carries both in an exception. The constructors
 * funnel into the one taking a number and a description, which fills an empty description from
 * vb_error_description(); raise_error() throws through it as well.
 */
#include "platform/vb_error.h"

namespace platform {

std::string vb_error_description(int32_t number) {
    switch (number) {
        case vb_err::Invalid_procedure_call:
            return "Invalid procedure call or argument";
        case vb_err::Overflow:
            return "Overflow";
        case vb_err::Out_of_memory:
            return "Out of memory";
        case vb_err::Subscript_out_of_range:
            return "Subscript out of range";
        case vb_err::Division_by_zero:
            return "Division by zero";
        case vb_err::Type_mismatch:
            return "Type mismatch";
        case vb_err::Internal_error:
            return "Internal error";
        case vb_err::Bad_file_name_or_number:
            return "Bad file name or number";
        case vb_err::File_not_found:
            return "File not found";
        case vb_err::Bad_file_mode:
            return "Bad file mode";
        case vb_err::File_already_exists:
            return "File already exists";
        case vb_err::Disk_full:
            return "Disk full";
        case vb_err::Input_past_end_of_file:
            return "Input past end of file";
        case vb_err::Permission_denied:
            return "Permission denied";
        case vb_err::Path_file_access_error:
            return "Path/File access error";
        case vb_err::Path_not_found:
            return "Path not found";
        case vb_err::Object_variable_not_set:
            return "Object variable or With block variable not set";
        case vb_err::Invalid_use_of_Null:
            return "Invalid use of Null";
        case vb_err::Object_required:
            return "Object required";
        // Numbers without a case of their own end here, for example 482 and 32755, so the
        // description is never empty.
        default:
            return "Application-defined or object-defined error";
    }
}

// The base class is initialised first and gets its own copy, so what() and description() give the
// same text; only the last initialiser may move the string away.
VbError::VbError(int32_t number, std::string description)
    : std::runtime_error(description.empty() ? vb_error_description(number) : description),
      number_(number),
      description_(description.empty() ? vb_error_description(number) : std::move(description)) {}

// Delegating leaves no room for a member initialiser, so the source is assigned afterwards.
VbError::VbError(int32_t number, std::string description, std::string source)
    : VbError(number, std::move(description)) {
    source_ = std::move(source);
}

// An empty string asks for the standard description.
VbError::VbError(int32_t number) : VbError(number, std::string{}) {}

void raise_error(int32_t number, std::string description) {
    throw VbError(number, std::move(description));
}

}  // namespace platform
