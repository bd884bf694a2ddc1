// The recording kinds whose readers are not part of the program yet: opening such a file
// says so and leaves the object closed.
#include "core/mTrace.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"

namespace {

bool Kind_Not_Supported_Yet(const std::string& kind, const std::string& path) {
    mTrace::Trace("*OF kind not supported yet", kind, path);
    platform::prompts::message_box("Opening " + kind + " is not supported yet! " + path);
    return false;
}

}  // namespace

bool cls_AVI_handler::Open_AVI(const std::string& path) {
    return Kind_Not_Supported_Yet("AVI recordings", path);
}

bool cls_AVI_handler::Open_Raw_DV(const std::string& path) {
    return Kind_Not_Supported_Yet("raw DV files", path);
}

bool cls_AVI_handler::Open_Single_File(const std::string& path) {
    return Kind_Not_Supported_Yet("single-file recordings (.sdv)", path);
}

void cls_AVI_handler::Write_AVI_Header_Text(std::span<const uint8_t> /*text*/) {
    platform::raise_error(platform::vb_err::Invalid_procedure_call,
                          "Writing the header of an AVI recording is not supported yet");
}

// Frames of the kinds above: such a recording is never open, so nothing is read.
void cls_AVI_handler::Read_Frame_AVI(int32_t /*frame*/) {}
void cls_AVI_handler::Read_Frame_Raw_DV(int32_t /*frame*/) {}
void cls_AVI_handler::Read_Frame_Single_File(int32_t /*frame*/) {}
