#pragma once
// The program's failure type: a run-time error number with its description, as the
// error report shows it. Procedures throw it; the trapping procedure at the boundary
// catches it and reports it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Run-time error numbers the program raises and reports.
namespace vb_err {
inline constexpr int32_t Invalid_procedure_call = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t Out_of_memory = 7;
inline constexpr int32_t Subscript_out_of_range = 9;
inline constexpr int32_t Division_by_zero = 11;
inline constexpr int32_t Type_mismatch = 13;
inline constexpr int32_t Internal_error = 51;
inline constexpr int32_t Bad_file_name_or_number = 52;
inline constexpr int32_t File_not_found = 53;
inline constexpr int32_t Bad_file_mode = 54;
inline constexpr int32_t File_already_exists = 58;
inline constexpr int32_t Input_past_end_of_file = 62;
inline constexpr int32_t Disk_full = 61;
inline constexpr int32_t Permission_denied = 70;
inline constexpr int32_t Path_file_access_error = 75;
inline constexpr int32_t Path_not_found = 76;
inline constexpr int32_t Object_variable_not_set = 91;
inline constexpr int32_t Invalid_use_of_Null = 94;
inline constexpr int32_t Object_required = 424;
inline constexpr int32_t Printer_error = 482;
inline constexpr int32_t Application_defined = 32755;
}  // namespace vb_err

// The standard description of an error number ("Overflow", "Type mismatch", ...).
std::string vb_error_description(int32_t number);

class VbError : public std::runtime_error {
  public:
    VbError(int32_t number, std::string description);
    // With the source that raised it ("<program name>.<class>"); empty when not given.
    VbError(int32_t number, std::string description, std::string source);
    explicit VbError(int32_t number);

    int32_t number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

  private:
    int32_t number_;
    std::string description_;
    std::string source_;
};

// Throws VbError with the number and, when empty, the standard description.
[[noreturn]] void raise_error(int32_t number, std::string description = {});

}  // namespace platform
