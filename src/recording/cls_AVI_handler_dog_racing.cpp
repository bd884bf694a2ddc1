// The dog-racing members of the recording object: the header's dog-racing section, which
// the sibling application Pelumbra fills, and the camera number and goal offset of the
// capture record. Headers made by this program have no such section, so every element
// query fails there; the trapping getters report that and give 0 or an empty text.
#include <string>

#include "core/Error_Trap.h"
#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using cls_AVI_handler_common::Class_Kind;
using cls_AVI_handler_common::Class_Name;

// Runs a getter's body under its own trap; the default value when it failed.
template <class T, class Body>
T Dog_Racing_Get(std::string_view member, Body&& body) {
    T value{};
    Error_Trap trap(member, Class_Kind, Class_Name);
    trap.run([&] { value = body(); });
    return value;
}

}  // namespace

int32_t cls_AVI_handler::Pelu_start_PC_mill() const {
    return Dog_Racing_Get<int32_t>("Pelu_start_PC_mill",
                                   [&] { return vb::CLng(Pelu_heat_start_PC_mill()); });
}

void cls_AVI_handler::Pelu_start_PC_mill(int32_t value) {
    Pelu_heat_start_PC_mill(std::to_string(value));
}

std::string cls_AVI_handler::Pelu_Goal_compensation() const {
    return Dog_Racing_Get<std::string>("Pelu_Goal_compensation", [&] {
        const int16_t goal_offset = st_.capture.m_Extra_Record.goal_offset();
        // The header gives "0" for a missing element or a text that is no number.
        std::string header_offset = Goal_Compensation();
        if (goal_offset > 0 && vb::CDbl(header_offset) == 0) return std::to_string(goal_offset);
        return header_offset;
    });
}

void cls_AVI_handler::Pelu_Goal_compensation(std::string_view value) {
    Goal_Compensation(value);
}

int32_t cls_AVI_handler::Pelu_Heat_time(int16_t box, bool split) const {
    return Dog_Racing_Get<int32_t>("Pelu_Heat_time",
                                   [&] { return XML_Header().Pelu_Heat_time(box, split); });
}

void cls_AVI_handler::Pelu_Heat_time(int16_t box, bool split, int32_t value) {
    XML_Header().Pelu_Heat_time(box, split, value);
}

int32_t cls_AVI_handler::Pelu_heat_frame(int16_t box) const {
    return Dog_Racing_Get<int32_t>("Pelu_heat_frame", [&] {
        return cls_AVI_handler_Header<cls_AVI_handler>::Pelu_heat_frame(box);
    });
}

int16_t cls_AVI_handler::Pelu_Camera() const {
    return st_.capture.m_Extra_Record.int16_at(DV_Extra_Data_Composite::Camera);
}
