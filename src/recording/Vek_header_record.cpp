/*
 * Turns the fixed-size record at the start of a recording into bytes and back, judges a record
 * against the file's length, and plans how to replace the header text behind it. Reading a record
 * checks nothing, so Vek_record_problem must pass before its lengths and offsets are used.
 * Plan_Header_Rewrite writes nothing itself: it returns steps that have to be carried out in the
 * order given.
 */
#include "recording/Vek_header_record.h"

#include <algorithm>
#include <cstring>

#include "platform/vb_error.h"

namespace {

void put_int32(uint8_t* at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    // Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t get_int32(const uint8_t* at) {
    uint32_t v = 0;
    // Widened to unsigned before the shift, since a byte of 128 or more moved up by 24 would reach
    // the sign bit of an int.
    for (int i = 0; i < 4; ++i) v |= uint32_t{at[i]} << (8 * i);
    return static_cast<int32_t>(v);
}

}  // namespace

std::array<uint8_t, ve2_layout::Record_Size> Vek_header_record::to_bytes() const {
    std::array<uint8_t, ve2_layout::Record_Size> bytes{};
    std::copy(magic.begin(), magic.end(), bytes.begin());
    put_int32(&bytes[4], data_offset);
    put_int32(&bytes[8], unused_1);
    put_int32(&bytes[12], xml_length);
    put_int32(&bytes[16], unused_2);
    return bytes;
}

Vek_header_record Vek_header_record::from_bytes(
    std::span<const uint8_t, ve2_layout::Record_Size> bytes) {
    Vek_header_record r;
    std::copy_n(bytes.begin(), 4, r.magic.begin());
    r.data_offset = get_int32(&bytes[4]);
    r.unused_1 = get_int32(&bytes[8]);
    r.xml_length = get_int32(&bytes[12]);
    r.unused_2 = get_int32(&bytes[16]);
    return r;
}

bool Vek_header_record::has_magic() const {
    return std::memcmp(magic.data(), ve2_layout::Magic, 4) == 0;
}

void Vek_header_record::set_magic() {
    std::memcpy(magic.data(), ve2_layout::Magic, 4);
}

std::optional<std::string> Vek_record_problem(const Vek_header_record& record,
                                              int64_t file_length) {
    using namespace ve2_layout;
    if (file_length < Record_Size) return "Invalid file length";
    if (!record.has_magic()) return "No VEK1 record";
    if (record.xml_length < 1 || record.xml_length > Hdrend_Offset - XML_Start ||
        XML_Start + record.xml_length > file_length) {
        return "Invalid header length";
    }
    // The data may start right behind the text or exactly at the file's end, but never inside the
    // text.
    if (record.data_offset < XML_Start + record.xml_length || record.data_offset > file_length) {
        return "Invalid data offset";
    }
    return std::nullopt;
}

std::vector<Header_Write_Step> Plan_Header_Rewrite(const Vek_header_record& record,
                                                   std::span<const uint8_t> text, int64_t limit) {
    using namespace ve2_layout;
    const auto length = static_cast<int64_t>(text.size());
    if (length > Max_XML_Length || XML_Start + length + XML_Padding > limit) {
        platform::raise_error(platform::vb_err::Invalid_procedure_call,
                              "The header text (" + std::to_string(length) +
                                  " bytes) does not fit the header space of the recording");
    }
    // Starts from a copy, so that data_offset and the unused fields go back as they were read.
    Vek_header_record updated = record;
    updated.xml_length = static_cast<int32_t>(length);
    const auto record_bytes = updated.to_bytes();

    Header_Write_Step text_step{XML_Start, std::vector<uint8_t>(text.begin(), text.end())};
    // The zero padding is written with the text but not counted in xml_length.
    text_step.bytes.resize(text.size() + XML_Padding, 0);
    Header_Write_Step record_step{0, {record_bytes.begin(), record_bytes.end()}};

    std::vector<Header_Write_Step> steps;
    const int64_t old_length = std::max<int64_t>(record.xml_length, 0);
    // Text first here: the old length still in the record covers all of the new text, and where
    // that is shorter, a zero follows it. Growing from 100 to 120 bytes instead puts a zero at
    // byte 100 of the text, then the record, then the text.
    if (length <= old_length) {
        steps.push_back(std::move(text_step));
        steps.push_back(std::move(record_step));
    } else {
        // The old text ends at the zero byte the longer length then reads, so the record
        // can grow before the text is replaced.
        steps.push_back({XML_Start + old_length, {0}});
        steps.push_back(std::move(record_step));
        steps.push_back(std::move(text_step));
    }
    return steps;
}
