#pragma once
// The DV metadata parser: one call parses one DV frame's timecode, recording date and
// time and camera settings into values held by the module; the getters hand out the
// values of the last frame parsed by anybody in the program (the viewer, the recording
// class and the capture window all parse into the same values). Callers parse the frame
// they care about right before they read the getters. Window-system thread only.
#include <cstdint>
#include <span>
#include <string>

namespace DV_Timecode_module {

// Resets every value, then reads the frame's first 480 bytes (header, two subcode and
// three VAUX blocks). An empty frame only resets. A frame not beginning with 0x1F 0x07 is
// parsed all the same and raises the emergency stop. Bytes a short frame lacks count as
// 0xFF, the pattern of a missing pack. Failures are reported with the location
// "DV_Header_Parse of Module Timecode_module" when the program runs as built; values
// decoded before a failure stay.
void DV_Header_Parse(std::span<const uint8_t> frame);

// "2013-06-09 14:39:05": the year as a plain number, every other part with two digits;
// "0-00-00 00:00:00" when no date and time were parsed.
std::string Rec_DateTime_String();
int16_t Rec_Hours();
int16_t Rec_Minutes();

// "10:23:45 frame: 12"; "No information" when the timecode is not valid (hours above 24,
// minutes or seconds above 59). No timecode pack gives the valid "00:00:00 frame: 0".
std::string TC_String();
// The timecode as a count of frames at 25 frames a second whatever the field rate; 0
// when the timecode is not valid.
int32_t TC_Frame_Number();

// "1/250"; "1/0" when no shutter pack was parsed.
std::string Shutterspeed_String();
// "Wb mode = <mode> ,Wb = <white balance>".
std::string White_Balance_String();
// The iris F-number ("2.8").
std::string Iris_String();
std::string AE_Mode_String();
std::string AGC_String();
// The number; "No info" when 0 or less.
std::string Focal_Length_String();
std::string Zoom_String();
// "auto" or "manual"; empty when no camera pack was parsed.
std::string Focus_Mode_String();
bool Wide_16_9();
// 50, 60, or 0 when no source pack was parsed.
int16_t Field_Rate();

// The eleven-line information text, lines joined by CR LF. A line whose text cannot be
// built is left out.
std::string DV_Info_String();

}  // namespace DV_Timecode_module
