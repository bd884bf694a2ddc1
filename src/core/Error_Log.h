#pragma once
// The error log "errlog.txt" in the application-data folder. It is only ever appended
// to; the program never reads it.
#include <filesystem>
#include <string_view>

std::filesystem::path Error_Log_Path();

// Appends the bytes to the log, creating it when missing. Raises VbError when the
// folder or file cannot be written (70 permission denied, 61 disk full, 75 otherwise).
void Append_To_Error_Log(std::string_view record);
