#pragma once
// The fuzz targets of the file readers: each takes any bytes as the content of a file of
// its kind, lets the program read it, and when the program accepts it, checks that what
// it saves (or appends) loads again with the same content; every frame an AVI recording
// lists reads back as a frame chunk of the file or is told with a message. A broken check
// throws Fuzz_Failure; refusals of the program (run-time errors, messages) are no failure,
// but for the read of a frame the recording lists.
//
// The same entry functions serve libFuzzer (fuzz/, "make fuzz") and the ordinary test
// run, which replays a small corpus through them (tests/fuzz).
//
// Before the first call the harness calls Fuzz_Setup (failures then propagate as
// run-time errors) and installs a prompt backend that answers every message box.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "platform/prompts.h"

namespace fuzz_targets {

struct Fuzz_Failure : std::logic_error {
    using std::logic_error::logic_error;
};

// Failures raised, a scratch folder for the files the targets write.
void Fuzz_Setup(const std::filesystem::path& scratch);

// A prompt backend that answers every message with OK and every dialog with Cancel.
std::unique_ptr<platform::prompts::Backend> Answer_All_Prompts();

// The check of a document loaded, saved and loaded again: both hold the same elements (by
// name, attributes and texts), comments, processing instructions, CDATA sections and
// document type, in the same order, and the declaration a save writes. What a save cannot
// write is not asked of it: control characters in texts and attribute values (and bytes
// that begin no UTF-8 character there, written as U+FFFD), "--" in a comment or a '-' at
// its end (written with a space behind), and the declaration's encoding. Throws
// Fuzz_Failure (`what`, then the first node that differs).
void Require_Same_Content(const pugi::xml_document& loaded, const pugi::xml_document& reloaded,
                          const std::string& what);

void Header_Loader(std::span<const uint8_t> bytes);         // the recording header document
void Ve2_Opener(std::span<const uint8_t> bytes);            // an own container
void Avi_Walker(std::span<const uint8_t> bytes);            // an AVI file, its frames read
                                                            // back, with a header append
void Raw_Dv_Opener(std::span<const uint8_t> bytes);         // a raw DV file
void Settings_File(std::span<const uint8_t> bytes);         // the settings (INI) file
void Marathon_File_Loader(std::span<const uint8_t> bytes);  // the marathon file
void Result_XML_Loader(std::span<const uint8_t> bytes);     // the result XML document

}  // namespace fuzz_targets
