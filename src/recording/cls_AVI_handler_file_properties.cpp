// The properties text of the open recording and the header dump.
#include <charconv>
#include <string>

#include "core/Module_vek_Globals.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace err = platform::vb_err;

// A number as plain decimal text: no padding, no trailing zeros, "." as separator.
std::string Property_Number(double value) {
    char text[64];
    // to_chars writes the shortest digits that read back as the same double, whatever the locale,
    // and adds no terminating zero, so the string's end comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The quotient rounded (ties to even) to one decimal.
std::string One_Decimal(double numerator, double denominator) {
    // Division by zero in floating point would give "inf" or "nan" as text; raising an error keeps
    // that out of the properties.
    if (denominator == 0) platform::raise_error(err::Division_by_zero);
    // For 1000 / 33 the quotient 30.303 becomes 303.03, rounds to 303 and is written "30.3"; 1000
    // / 40 comes out as "25", without a decimal.
    return Property_Number(vb::Round_Half_Even(numerator / denominator * 10.0) / 10.0);
}

std::string Property_Bool(bool value) {
    return value ? "True" : "False";
}

// Collects the lines of the text, each ended by CR LF.
class Property_Lines {
  public:
    // Parts are joined without separators, so labels carry their own spaces, and numbers must
    // already be text because append takes no bare number.
    template <class... Parts>
    void add(const Parts&... parts) {
        (text_.append(parts), ...);
        text_.append("\r\n");
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Changes only ASCII a to z, so the result does not depend on the locale and other bytes pass
// through as they are.
std::string Upper_Text(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

// The file suffix picks the block of lines between the name and size at the top and the XML
// header's values at the end. An error raised on the way loses the whole text, since it is
// returned only when complete.
std::string cls_AVI_handler::Property_String() {
    Property_Lines lines;
    lines.add("File name : ", File_name());
    const int64_t file_length = File_size();
    lines.add("File size= ", One_Decimal(static_cast<double>(file_length), 1'048'576.0), " mByte");

    const Open_Recording& rec = st_.rec;
    const std::string size_line =
        "Dimensions w*h = " + std::to_string(Width()) + " * " + std::to_string(Height());
    const std::string clip_line = "Clip length = " + One_Decimal(Clip_length(), 1000.0) + " sec";
    const std::string suffix = Current_File_Suffix();
    if (suffix == "dv") {
        lines.add("Num frames = ", std::to_string(num_frames()));
        lines.add(size_line);
        lines.add("NTSC: ", Property_Bool(NTSC()));
        lines.add(clip_line);
    } else if (suffix == "avi") {
        // The frame count and codec of this branch come from this object, so it must exist before
        // it is dereferenced below.
        if (!st_.m_AVI_Info) {
            platform::raise_error(err::Object_variable_not_set, "No AVI information was read");
        }
        const clsAVIInfo& info = *st_.m_AVI_Info;
        lines.add("Num frames = ", std::to_string(info.NumFrames()));
        lines.add(size_line);
        lines.add("NTSC: ", Property_Bool(NTSC()));
        lines.add("Fourcc = ", info.VideoCodec());
        // A frame time of zero would raise an error in One_Decimal, so the line is left out
        // instead.
        if (rec.m_ms_per_frame > 0) lines.add("Fps = ", One_Decimal(1000.0, rec.m_ms_per_frame));
        if (num_frames() > 0) {
            // An average over the whole file, headers included: 14,400,000 bytes in 100 frames
            // give 140.625.
            const double kbytes = static_cast<double>(file_length) / num_frames() / 1024.0;
            lines.add("kByte/frame =   ", std::to_string(vb::CLng(kbytes)));
        }
        lines.add("Has XML chunk = ", Property_Bool(Has_XML_header()));
    } else if (suffix == "ve1" || suffix == "ve2") {
        const int16_t streams = rec.m_Num_Streams;
        // Two streams of 250 frames show as "250*2"; a single stream shows just "250".
        lines.add("Num frames = ", std::to_string(num_frames()),
                  streams > 1 ? "*" + std::to_string(streams) : std::string());
        lines.add("Num streams = ", std::to_string(streams));
        lines.add(clip_line);
        const bool rotated = Stream_rotated(1);
        // The turned size swaps the two values: 720 * 576 is followed by 576 * 720.
        lines.add(size_line, rotated ? " Rotated dimensions = " + std::to_string(Height()) + " * " +
                                           std::to_string(Width())
                                     : std::string());
        lines.add("NTSC: ", Property_Bool(NTSC()));
        if (is_DV()) {
            // The frame read last, as it is: nothing is read for it.
            Parse_DV_header();
            // Wide_16_9 takes no frame, so its answer rests on the header parse just before it.
            lines.add("Wide-screen = ", Property_Bool(DV_Timecode_module::Wide_16_9()));
        }
        lines.add("Rotated = ", Property_Bool(Stream_rotated(1)));
        lines.add("Fourcc = ", Module_vek_Globals::g_DV_FourCC);
        lines.add("Fps = ", One_Decimal(1000.0, rec.m_ms_per_frame));
        for (int16_t n = 1; n <= 3; ++n) {
            lines.add("Comment", std::to_string(n), "= ", comment(n));
        }
        lines.add("Subject name = ", Subject_name());
    } else {
        // Any other suffix ends with name and size, even when an XML header is present.
        return lines.text();
    }

    if (!Has_XML_header()) return lines.text();
    const int32_t selection_start = Selection_start();
    lines.add("Selection start/end = ", std::to_string(selection_start), "/",
              std::to_string(Selection_end()));
    const std::string special = SpecApp();
    lines.add("Special application =  ", special);
    // The comparison ignores case, while the line above shows the text as stored.
    if (Upper_Text(special) == "GOLF") {
        lines.add("Swing top at =  ", std::to_string(Top_field()));
        lines.add("Swing impact at =  ", std::to_string(Impact_field()));
    }
    // Exactly two streams are needed; a recording with three gets no offset line.
    if (rec.m_Num_Streams == 2) {
        lines.add("Stream 2 offset =  ", std::to_string(Stream_Offset(2)));
    }
    return lines.text();
}

void cls_AVI_handler::Dump_XML_Header(const std::string& file_name) {
    XML_Header().Dump_XML_to_file(file_name);
}
