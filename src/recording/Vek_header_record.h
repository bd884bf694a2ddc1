#pragma once
// The own recording container ("ve2", also "ve1"): its 20-byte file record and layout.
//
//   bytes 0-19             Vek_header_record: "VEK1", data offset, 0, XML length, 0
//   bytes 20 ...           the header text (single-byte characters, no terminator),
//                          followed by 100 zero bytes after every header write
//   bytes 99,999-100,004   "hdrend"
//   from byte 100,005      DV frames of 144,000 bytes, streams interleaved
//
// Numbers are little-endian. Positions here count from 0 like the table above; the file
// helper's positions are these plus 1.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ve2_layout {

inline constexpr int64_t Record_Size = 20;
inline constexpr int64_t XML_Start = 20;          // first byte of the header text
inline constexpr int64_t XML_Padding = 100;       // zero bytes behind every header text
inline constexpr int64_t Hdrend_Offset = 99'999;  // "hdrend"
inline constexpr int64_t Data_Offset = 100'005;   // first frame byte
inline constexpr int64_t Frame_Size = 144'000;    // one PAL DV frame
inline constexpr int16_t Max_Streams = 5;
inline constexpr char Magic[] = "VEK1";
inline constexpr char Hdrend[] = "hdrend";
// The longest header text: it must end, with its zero bytes, before "hdrend" (99,879
// bytes; a header with the golf section, some 34,700, fits).
inline constexpr int64_t Max_XML_Length = Hdrend_Offset - XML_Start - XML_Padding;
static_assert(Max_XML_Length == 99'879);

// Byte offset of frame `frame` (from 1) of stream `stream` (from 1) of `streams`.
constexpr int64_t Frame_Offset(int64_t data_offset, int32_t frame, int16_t stream,
                               int16_t streams) {
    return data_offset + Frame_Size * ((stream - 1) + int64_t{streams} * (frame - 1));
}

}  // namespace ve2_layout

struct Vek_header_record {
    std::array<uint8_t, 4> magic{};
    int32_t data_offset = 0;
    int32_t unused_1 = 0;
    int32_t xml_length = 0;
    int32_t unused_2 = 0;

    std::array<uint8_t, ve2_layout::Record_Size> to_bytes() const;
    static Vek_header_record from_bytes(std::span<const uint8_t, ve2_layout::Record_Size> bytes);

    bool has_magic() const;
    void set_magic();
};

// What is wrong with a record read from a file of `file_length` bytes, as the text of the
// "Corrupt file, (...)" message; nothing when the record is sound: the magic "VEK1", a
// header text within its space and inside the file, the first frame at or behind the
// header's space and not past the end of the file.
std::optional<std::string> Vek_record_problem(const Vek_header_record& record, int64_t file_length);

// One write of a header rewrite: bytes at a byte offset (from 0).
struct Header_Write_Step {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
};

// The writes that replace a header text of `old_length` bytes with `text`, in an order
// that keeps the file readable when it stops after any of them: a reader takes the
// record's length of bytes from byte 20 and cuts them at the first zero byte.
//   shorter or equal: the new text and its zero bytes, then the record
//   longer:           a zero byte behind the old text, the record, then the text
// `record` is the present record; the plan's record carries the new length. Raises
// Invalid procedure call (5) when the text is longer than Max_XML_Length or would reach
// `limit` (the byte where the header's space ends), before anything is planned.
std::vector<Header_Write_Step> Plan_Header_Rewrite(const Vek_header_record& record,
                                                   std::span<const uint8_t> text, int64_t limit);
