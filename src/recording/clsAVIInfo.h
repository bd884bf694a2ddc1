#pragma once
// The AVI information reader: reads the header area of a RIFF AVI file without reading
// any frame data (main header, stream headers and formats, the file positions of the
// "movi" list and of the "idx1" index, the bytes taken by padding chunks, the INFO list
// texts), converts four-character codes between text and numbers, names video codecs and
// audio formats, and formats a play length.
//
// Every size read from the file is checked against what the file holds: structures are
// read only as far as both their chunk and the file reach, and the chunk walk ends at the
// end of the file, so a truncated or damaged file gives a clean False or partial facts,
// never a read outside the file or an allocation beyond it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class clsAVIInfo {
  public:
    static constexpr std::size_t BMI_size = 40;  // BITMAPINFOHEADER

    // Writes the trace line "*ClsAVIInfo Initialize"; the codec table waits for its
    // first use.
    clsAVIInfo();

    // Raised by ReadFile with "File not found or contains no data!", "Incorrect AVI
    // header" or "File too large to parse".
    std::function<void(const std::string& message)> ReadError;

    // Reads the header area of the file; True when a "movi" list was found. Fills the
    // facts below (everything is reset first). Failures are trapped when the program runs
    // as built: a path or file access error shows "Access error!", any other failure its
    // description, number, statement line and "ReadFile of Class Module clsAVIInfo"; the
    // result is then False and the facts are reset.
    bool ReadFile(std::string_view path);

    bool AVI_valid() const { return avi_valid_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int16_t BitDepth() const { return has_video_ ? bit_depth_ : int16_t{0}; }
    int32_t FrameRate() const { return has_video_ ? frame_rate_ : 0; }
    int32_t NumFrames() const { return has_video_ ? num_frames_ : 0; }
    int16_t Channels() const { return has_audio_ ? channels_ : int16_t{0}; }
    int32_t SamplesPerSec() const { return has_audio_ ? samples_per_sec_ : 0; }
    int32_t PlayLength() const { return play_length_; }
    int16_t NumStreams() const { return num_streams_; }
    bool HasVideo() const { return has_video_; }
    bool HasAudio() const { return has_audio_; }
    std::string VideoCodec() const { return has_video_ ? video_codec_ : std::string(); }
    std::string AudioCodec() const { return has_audio_ ? audio_codec_ : std::string(); }
    std::string AudioFormat() const { return has_audio_ ? audio_format_ : std::string(); }
    int32_t BytePerSec() const { return has_audio_ ? byte_per_sec_ : 0; }
    const std::string& fileName() const { return file_name_; }
    int64_t FileSize() const { return file_size_; }
    // Offset from the file start (counted from 0) of the "idx1" chunk's code; 0 when none.
    int32_t IndexOffset() const { return index_offset_; }
    // Offset from the file start (counted from 0) of the "movi" list type, the base of
    // the index offsets; 0 when none.
    int32_t MovieOffset() const { return movie_offset_; }
    // The rounded sizes of all "JUNK" and "JUNQ" chunks walked.
    int32_t PadBytes() const { return pad_bytes_; }
    // The RIFF header's size field as stored.
    int32_t RIFFsize() const { return riff_size_; }
    // Position in the file, counted from 1, of the main header's first byte.
    int32_t AVIINFO_addr() const { return aviinfo_addr_; }
    bool iavs() const { return iavs_; }
    // The stored 40-byte bitmap header of the last video stream format read; nullptr for
    // a DV type-1 file.
    const uint8_t* bmi_address() const { return iavs_ ? nullptr : bmi_.data(); }

    // Rows of the codec table; builds the table first when it is empty.
    int32_t NumCodecs();
    // The description of a four-character codec code, compared without regard to case;
    // "Unknown" when not listed, empty when the text is not 4 characters long.
    std::string CodecToName(std::string_view code);

    // A play length in seconds as days, hours, minutes and seconds: 59 gives "00:59",
    // 3725 "1:02:05", 86405 "1:00:00:05".
    std::string FormatTime(int32_t seconds) const;
    // The four characters of a FourCC number, lowest byte first.
    std::string LongToFourCC(int32_t code) const;
    // The FourCC number of a 4-character text, first character in the lowest byte; 0 for
    // a text of another length.
    int32_t FourCCToLong(std::string_view text) const;

    // Fills `codes` with the INFO list's codes and gives their count; with an empty INFO
    // list gives 0 and leaves `codes` alone.
    int32_t GetInfoList(std::vector<int32_t>& codes) const;
    // The text of the first INFO entry with that code; empty when there is none.
    std::string QueryInfo(int32_t code) const;
    // A readable name of an INFO code ("Software"); an unlisted code beginning with "I"
    // gives its last three characters, any other its number.
    std::string GetInfoName(int32_t code) const;

  private:
    struct Codec_Row {
        std::string code;  // exactly 4 characters
        std::string description;
    };
    struct Info_Entry {
        int32_t code;
        std::string text;
    };
    void ClearInfo();
    static std::string TrimNull(std::string_view text);
    static std::string AudiCodecFromFormat(uint16_t format_tag);
    void MakeCodecList();
    void AddCodec(std::string_view code, std::string_view description);
    void raise_ReadError(const std::string& message) const;
    bool read_file(std::string_view path, int32_t& line);

    // The codec table stays over ClearInfo.
    std::vector<Codec_Row> codecs_;

    std::vector<Info_Entry> info_list_;
    std::array<uint8_t, BMI_size> bmi_{};
    std::vector<uint32_t> palette_;
    std::array<uint8_t, 16> wave_format_{};  // WAVEFORMAT and its bits per sample
    bool avi_valid_ = false;
    bool iavs_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t frame_rate_ = 0;
    int32_t play_length_ = 0;
    int32_t num_frames_ = 0;
    int16_t num_streams_ = 0;
    bool has_video_ = false;
    bool has_audio_ = false;
    std::string video_codec_;
    std::string audio_codec_;
    int16_t bit_depth_ = 0;
    int16_t channels_ = 0;
    int32_t samples_per_sec_ = 0;
    std::string audio_format_;
    std::string file_name_;
    int64_t file_size_ = 0;
    int32_t byte_per_sec_ = 0;
    int32_t index_offset_ = 0;
    int32_t movie_offset_ = 0;
    int32_t pad_bytes_ = 0;
    int32_t riff_size_ = 0;
    int32_t aviinfo_addr_ = 0;
};
