/*
 * Checks DV decoding and encoding against FFmpeg's own tools and against prepared frames. A decode
 * examines the frame, writes the wanted rows into a picture and keeps the decoded frame, from
 * which the convert_kept calls make other rows or formats without decoding again. A refused frame
 * leaves the picture as it was and nothing kept. Encoded frames are read back by ffprobe and by
 * the decoder. Rows count from 0, and field 1 goes with the odd rows, field 2 with the even ones.
 */
#include "platform/dv_codec.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "platform/image_routines.h"
#include "platform/vb_error.h"
#include "support/dv_fixtures.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {
namespace dv = platform::dv_codec;
namespace fx = test_support::dv_fixtures;
using platform::picture_view;

// Joins the picture's rows into one run of RGB bytes, laid out like ffmpeg's rgb24 output, so that
// the two can be compared directly.
std::string bytes_of(const QImage& image) {
    // Tight rows: the reference decode has no padding, and 720 × 3 needs none.
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                   static_cast<std::size_t>(image.width()) * 3);
    }
    return out;
}

// A flat background of known value: comparing with a second one made the same way shows whether a
// call has written where it should not.
QImage grey_picture(int height, uint8_t value = 77) {
    QImage image(dv::Picture_width, height, QImage::Format_RGB888);
    image.fill(qRgb(value, value, value));
    return image;
}

TEST(DV_Decoder, DecodesEveryFrameAsFfmpegsOwnToolDoes) {
    struct Case {
        std::string name;
        std::filesystem::path file;
        std::size_t frame_size;
        int height;
    };
    std::vector<Case> cases{
        {"PAL test pattern", fx::pal_test_pattern(), dv::PAL_frame_size, dv::PAL_height},
        {"NTSC test pattern", fx::ntsc_test_pattern(), dv::NTSC_frame_size, dv::NTSC_height},
    };
    // The camera samples are optional; an empty path means this one is absent, and the two
    // generated patterns are tested without it.
    if (const auto camera = fx::camera_sample("sony_good_quality.dv"); !camera.empty()) {
        cases.push_back({"NTSC camcorder", camera, dv::NTSC_frame_size, dv::NTSC_height});
    }
    dv::DV_Decoder decoder;  // one decoder for both systems in turn
    for (const Case& c : cases) {
        const auto frames = fx::read_frames(c.file, c.frame_size);
        const std::string reference = fx::ffmpeg_rgb24(c.file);
        // Starting from size_t keeps the product out of int; for PAL it is 720 × 576 × 3 =
        // 1,244,160 bytes.
        const std::size_t picture_bytes = std::size_t{720} * c.height * 3;
        ASSERT_FALSE(frames.empty()) << c.name;
        // The reference holds all pictures end to end. Equal lengths show that both sides found
        // the same number of frames, and only then can frame i be cut out at i × picture_bytes.
        ASSERT_EQ(reference.size(), frames.size() * picture_bytes) << c.name;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QImage picture = decoder.decode(frames[i]);
            ASSERT_EQ(decoder.last_status(), dv::Decode_Status::Decoded) << c.name;
            ASSERT_EQ(picture.size(), QSize(720, c.height)) << c.name;
            EXPECT_TRUE(bytes_of(picture) == reference.substr(i * picture_bytes, picture_bytes))
                << c.name << ", frame " << i + 1 << " differs from ffmpeg's rgb24";

            // One field's rows first (either field, frame by frame), the other rows still
            // as they were; then the other field from the kept frame makes the same
            // picture.
            const bool odd_first = i % 2 == 0;
            QImage fields = grey_picture(c.height);
            ASSERT_EQ(decoder.decode(frames[i], picture_view(fields),
                                     odd_first ? dv::Decode_Rows::Odd : dv::Decode_Rows::Even),
                      dv::Decode_Status::Decoded)
                << c.name;
            for (int y = 0; y < c.height; ++y) {
                // For the first frame odd_first is true, so rows 1, 3, 5 must hold the picture and
                // rows 0, 2, 4 the grey. The second frame swaps them.
                const bool filled = (y % 2 == 1) == odd_first;
                const QImage want = filled ? picture : grey_picture(c.height);
                ASSERT_EQ(std::memcmp(fields.constScanLine(y), want.constScanLine(y), 720 * 3), 0)
                    << c.name << ", frame " << i + 1 << ", row " << y;
            }
            // Fills the rows still grey from the kept frame; the rows written before have to stay,
            // or the whole would not equal the picture.
            ASSERT_EQ(decoder.convert_kept(picture_view(fields), odd_first ? dv::Decode_Rows::Even
                                                                           : dv::Decode_Rows::Odd),
                      dv::Decode_Status::Decoded);
            EXPECT_EQ(fields, picture) << c.name << ", frame " << i + 1;

            // The whole frame in the screen's 32-bit format.
            QImage frame_32(720, c.height, QImage::Format_RGB32);
            ASSERT_EQ(decoder.convert_kept_field(platform::picture_view_32(frame_32),
                                                 dv::Decode_Rows::All),
                      dv::Decode_Status::Decoded);
            // For RGB32, QImage's comparison leaves out the unused top byte of each pixel, so this
            // compares colours alone.
            EXPECT_TRUE(frame_32 == picture.convertToFormat(QImage::Format_RGB32))
                << c.name << ", frame " << i + 1;

            // A few rows at a time give the same rows, where the chroma serves two rows
            // (PAL's 4:2:0); other layouts are refused, the rows left as they were.
            const bool by_rows = c.height == dv::PAL_height;
            // Strips of 16 rows cover PAL's 576 in 36 calls. For NTSC the first refusal is enough
            // and the loop ends there.
            for (int first = 0; first < c.height; first += 16) {
                QImage rows(720, 16, QImage::Format_RGB32);
                // A known filler, so that a refused call can be seen to have written nothing.
                rows.fill(0x12345678u);
                const QImage before = rows.copy();
                ASSERT_EQ(
                    decoder.convert_kept_rows_32(platform::picture_view_32(rows), first),
                    by_rows ? dv::Decode_Status::Decoded : dv::Decode_Status::Wrong_picture_size)
                    << c.name;
                if (!by_rows) {
                    EXPECT_EQ(rows, before) << c.name;
                    break;
                }
                EXPECT_TRUE(rows == frame_32.copy(0, first, 720, 16))
                    << c.name << ", frame " << i + 1 << ", rows from " << first;
            }

            // Either field line-doubled straight into the screen's 32-bit format.
            for (const int field : {1, 2}) {
                QImage expected(720, c.height, QImage::Format_RGB32);
                // The expected picture takes the longer way, line-doubling the decoded RGB
                // picture, while convert_kept_doubled below works from the kept frame in one step.
                platform::image_routines::deinterlaceFrame2(
                    picture_view(picture), platform::picture_view_32(expected), field);
                QImage doubled(720, c.height, QImage::Format_RGB32);
                doubled.fill(0x12345678u);
                ASSERT_EQ(decoder.convert_kept_doubled(
                              platform::picture_view_32(doubled),
                              field == 1 ? dv::Decode_Rows::Odd : dv::Decode_Rows::Even),
                          dv::Decode_Status::Decoded);
                // Unlike QImage's ==, memcmp also covers the fourth byte of each pixel, so both
                // ways have to write the same value there.
                EXPECT_TRUE(std::memcmp(doubled.constBits(), expected.constBits(),
                                        static_cast<std::size_t>(expected.sizeInBytes())) == 0)
                    << c.name << ", frame " << i + 1 << ", field " << field;
            }
        }
    }
}

// Follows the kept frame through its life: none in a new decoder, one after a decode that worked,
// none again after a refused frame.
TEST(DV_Decoder, ConvertsAKeptFrameOnlyAfterADecodeThatWorked) {
    const auto frames = fx::read_frames(fx::pal_test_pattern(), dv::PAL_frame_size);
    dv::DV_Decoder decoder;
    QImage picture = grey_picture(576);
    // copy() gives `before` pixels of its own, so writing through the view cannot change both.
    const QImage before = picture.copy();
    EXPECT_EQ(decoder.convert_kept(picture_view(picture), dv::Decode_Rows::All),
              dv::Decode_Status::Decoder_failed);
    EXPECT_EQ(picture, before);

    ASSERT_EQ(decoder.decode(frames.at(0), picture_view(picture), dv::Decode_Rows::Even),
              dv::Decode_Status::Decoded);
    QImage ntsc = grey_picture(480);
    // The kept frame is PAL with 576 rows, so a picture of 480 rows is refused and stays grey.
    EXPECT_EQ(decoder.convert_kept(picture_view(ntsc), dv::Decode_Rows::Odd),
              dv::Decode_Status::Wrong_picture_size);
    EXPECT_EQ(ntsc, grey_picture(480));
    // Rows from an odd row, or past the frame's last row, are not converted a few at a time.
    QImage rows(720, 16, QImage::Format_RGB32);
    EXPECT_EQ(decoder.convert_kept_rows_32(platform::picture_view_32(rows), 1),
              dv::Decode_Status::Wrong_picture_size);
    // Row 568 plus 16 rows would end at row 583, and the last row of the frame is 575.
    EXPECT_EQ(decoder.convert_kept_rows_32(platform::picture_view_32(rows), 576 - 8),
              dv::Decode_Status::Wrong_picture_size);

    // A refused frame leaves nothing kept: no picture of an earlier frame comes back.
    const std::vector<uint8_t> cut(frames.at(1).begin(), frames.at(1).begin() + 100000);
    // The picture passed in has the right size, so the refusal comes from the 100,000 bytes, fewer
    // than a whole frame.
    EXPECT_EQ(decoder.decode(cut, picture_view(picture), dv::Decode_Rows::Odd),
              dv::Decode_Status::Wrong_frame_size);
    // Frame 0 decoded well earlier, yet its rows must not be given out as if they belonged to the
    // refused frame.
    EXPECT_EQ(decoder.convert_kept(picture_view(picture), dv::Decode_Rows::Odd),
              dv::Decode_Status::Decoder_failed);
    EXPECT_EQ(decoder.convert_kept_rows_32(platform::picture_view_32(rows), 0),
              dv::Decode_Status::Decoder_failed);
}

// The system is read from the bytes of the frame, and the size of the decoded picture follows from
// it: 480 rows for NTSC.
TEST(DV_Decoder, TellsPalFromNtscByTheFrameItself) {
    const auto pal = fx::read_frames(fx::pal_test_pattern(), dv::PAL_frame_size).at(0);
    const auto ntsc = fx::read_frames(fx::ntsc_test_pattern(), dv::NTSC_frame_size).at(0);
    EXPECT_EQ(dv::frame_system(pal), dv::DV_System::PAL);
    EXPECT_EQ(dv::frame_system(ntsc), dv::DV_System::NTSC);
    if (const auto camera = fx::camera_sample("sony_subcode_errors.dv"); !camera.empty()) {
        const auto frame = fx::read_frames(camera, dv::NTSC_frame_size).at(0);
        EXPECT_EQ(dv::frame_system(frame), dv::DV_System::NTSC);
        EXPECT_EQ(dv::DV_Decoder().decode(frame).size(), QSize(720, 480));
    }
}

// Each case spoils one thing, so the status shows which check refused it. The length, the start
// bytes, the system named in the header and the height of the picture are covered in turn.
TEST(DV_Decoder, RefusesWhatIsNotAWholeDvFrameAndLeavesThePictureAlone) {
    const auto pal = fx::read_frames(fx::pal_test_pattern(), dv::PAL_frame_size).at(0);
    auto no_start = pal;
    // A frame starts with 0x1F 0x07, the same two bytes the encoder test looks for.
    no_start[1] = 0x06;
    auto ntsc_header = pal;
    // The mask keeps the low seven bits and clears just the top one, the bit that tells PAL from
    // NTSC.
    ntsc_header[3] &= 0x7F;  // header says 525/60, size says PAL
    // Exactly as long as an NTSC frame, so it passes the length check and fails because its header
    // still says PAL.
    const std::vector<uint8_t> cut(pal.begin(), pal.begin() + dv::NTSC_frame_size);
    std::vector<uint8_t> longer = pal;
    longer.push_back(0);
    // Stays empty when the sample is absent; its case then repeats the empty frame and expects the
    // same status.
    std::vector<uint8_t> camera_part;
    if (const auto partial = fx::camera_sample("exiftool_DV_pal_partial.dv"); !partial.empty()) {
        camera_part = fx::read_frames(partial, 4400).at(0);  // a camcorder frame cut short
    }

    struct Case {
        std::string name;
        // A view, not a copy: the vectors above have to live until the loop is done.
        std::span<const uint8_t> frame;
        int picture_height;
        dv::Decode_Status expected;
    };
    using S = dv::Decode_Status;
    for (const Case& c : {
             Case{"empty", {}, 576, S::Wrong_frame_size},
             Case{"one byte short", std::span(pal).first(pal.size() - 1), 576, S::Wrong_frame_size},
             Case{"one byte long", longer, 576, S::Wrong_frame_size},
             Case{"camcorder frame cut short", camera_part, 576, S::Wrong_frame_size},
             Case{"0x1F 0x06 start", no_start, 576, S::No_frame_start},
             Case{"PAL header in an NTSC-sized frame", cut, 480, S::System_size_mismatch},
             Case{"NTSC header in a PAL-sized frame", ntsc_header, 576, S::System_size_mismatch},
             Case{"PAL frame into an NTSC picture", pal, 480, S::Wrong_picture_size},
         }) {
        // A new decoder for each case, so no status or kept frame carries over from the one
        // before.
        dv::DV_Decoder decoder;
        QImage picture = grey_picture(c.picture_height);
        const QImage before = picture.copy();
        EXPECT_EQ(decoder.decode(c.frame, picture_view(picture)), c.expected) << c.name;
        EXPECT_EQ(picture, before) << c.name;
        // This form of decode() makes a picture to suit the frame, so a wrong picture height
        // cannot arise. For the other cases it returns a null image and leaves the reason in
        // last_status().
        if (c.expected != S::Wrong_picture_size) {  // the frame itself is refused
            EXPECT_TRUE(decoder.decode(c.frame).isNull()) << c.name;
            EXPECT_EQ(decoder.last_status(), c.expected) << c.name;
        }
        EXPECT_FALSE(dv::decode_status_text(c.expected).empty());
    }
}

TEST(DV_Decoder, AFrameTheDecoderCannotReadLeavesThePictureAlone) {
    // The header's system is right but the video pack names no known kind of DV.
    auto frame = fx::read_frames(fx::pal_test_pattern(), dv::PAL_frame_size).at(0);
    // Byte 451 lies in the sixth 80-byte block, 48 bytes in, at the fourth byte of the pack there.
    // Length, start and header remain right, so the frame passes those checks and the failure
    // comes from the decoding itself.
    frame[80 * 5 + 48 + 3] = 0x1F;
    dv::DV_Decoder decoder;
    QImage picture = grey_picture(576);
    const QImage before = picture.copy();
    EXPECT_EQ(decoder.decode(frame, picture_view(picture)), dv::Decode_Status::Decoder_failed);
    EXPECT_EQ(picture, before);
}

TEST(DV_Decoder, TheCaptureRecordAtByte12000DoesNotChangeThePicture) {
    const auto frames = fx::read_frames(fx::pal_test_pattern(), dv::PAL_frame_size);
    dv::DV_Decoder decoder;
    for (const std::size_t index : {std::size_t{0}, frames.size() - 1}) {
        auto marked = frames[index];
        // 12000 bytes are 150 blocks of 80, one DV sequence. The 192 bytes therefore fall on the
        // header and subcode blocks that open the second sequence, which carry no picture.
        std::memcpy(marked.data() + 12000, "ZKCD", 4);
        // Fills the rest with changing values: 4 × 37 = 148 for byte 4, and 7 × 37 = 259, cut to
        // 3, for byte 7.
        for (std::size_t i = 4; i < 192; ++i) marked[12000 + i] = static_cast<uint8_t>(i * 37);
        // The same decoder takes the plain and the marked frame in turn, so the record is the one
        // difference between the two results.
        const QImage plain = decoder.decode(frames[index]);
        const QImage with_record = decoder.decode(marked);
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(with_record, plain) << "frame " << index + 1;
    }
}

TEST(DV_Decoder, DecodesABlankTapeFrameAsFfmpegDoes) {
    // Every pack 0xFF and every video block flagged as an error: still a picture, the same
    // one FFmpeg's tool makes of it.
    const auto file = fx::camera_sample("sony_drop_frame.dv");
    if (file.empty()) GTEST_SKIP() << "the camcorder samples are not on this machine";
    const auto frame = fx::read_frames(file, dv::NTSC_frame_size).at(0);
    const QImage picture = dv::DV_Decoder().decode(frame);
    ASSERT_FALSE(picture.isNull());
    // Compares with ffmpeg's whole output, so the sample has to hold exactly one frame.
    EXPECT_TRUE(bytes_of(picture) == fx::ffmpeg_rgb24(file));
}

// Settles which field number means which moment in time; mixing them up would play movement back
// and forth.
TEST(DV_Fields, FieldOneIsTheFieldFirstInTime) {
    // The fixture's field first in time is white, the later one black.
    const auto frames = fx::read_frames(fx::pal_white_first_field(), dv::PAL_frame_size);
    ASSERT_EQ(frames.size(), 2u);
    dv::DV_Decoder decoder;
    for (const auto& frame : frames) {
        const QImage decoded = decoder.decode(frame);
        ASSERT_FALSE(decoded.isNull());
        for (const int field : {1, 2}) {
            QImage doubled(720, 576, QImage::Format_RGB888);
            // Spreads one field over the full height by repeating each of its rows, so the
            // brightness of the result is that of this field alone.
            platform::image_routines::deinterlaceFrame2(picture_view(decoded),
                                                        picture_view(doubled), field);
            double sum = 0;
            // Goes by pairs: rows 0 and 1 must be equal, then 2 and 3, and so on. One row of each
            // pair is enough for the sum.
            for (int y = 0; y < 576; y += 2) {
                ASSERT_EQ(
                    std::memcmp(doubled.constScanLine(y), doubled.constScanLine(y + 1), 720 * 3), 0)
                    << "rows " << y << " and " << y + 1 << " of field " << field;
                const uint8_t* row = doubled.constScanLine(y);
                for (int i = 0; i < 720 * 3; ++i) sum += row[i];
            }
            // 288 pairs of 720 × 3 bytes give a mean between 0 and 255. The limits of 230 and 25
            // allow for DV being lossy, yet a mixture of both fields would fail them.
            const double mean = sum / (288.0 * 720 * 3);
            if (field == 1) {
                EXPECT_GT(mean, 230) << "field 1 should be the white, earlier one";
            } else {
                EXPECT_LT(mean, 25) << "field 2 should be the black, later one";
            }
        }
    }
}

class DV_Encoder_Test : public test_support::Temp_Home_Test {};

TEST_F(DV_Encoder_Test, EncodesAPalFrameThatFfprobeReads) {
    // A picture with colour bars and a gradient, encoded, checked by ffprobe and decoded
    // back close to what went in.
    QImage picture(720, 576, QImage::Format_RGB888);
    // Eight bars of 90 pixels: red rises by 32 a bar from 0 to 224 while blue falls from 255 to
    // 31, and green runs from 0 in the top row to 255 in row 575. At x = 200, in bar 2, red is 64
    // and blue 191.
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x)
            picture.setPixel(x, y, qRgb((x / 90) * 32, y * 255 / 575, 255 - (x / 90) * 32));

    dv::DV_Encoder encoder;
    const auto frame = encoder.encode(picture);
    ASSERT_EQ(frame.size(), dv::PAL_frame_size);
    EXPECT_EQ(frame[0], 0x1F);
    EXPECT_EQ(frame[1], 0x07);
    EXPECT_EQ(dv::frame_system(frame), dv::DV_System::PAL);

    const auto file = home() / "encoded.dv";
    // Encodes the picture a second time, which gives ffprobe two frames to count and uses the
    // encoder again after its first frame.
    const std::vector<fx::Frame> frames{frame, encoder.encode(picture)};
    fx::write_frames(file, frames);
    // -count_frames makes ffprobe decode the stream to count its frames, so nb_read_frames=2 means
    // that both could be read. nw=1 leaves out the section lines.
    const auto probe = test_support::run_tool(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
         "stream=codec_name,width,height,nb_read_frames", "-of", "default=nw=1", file.string()});
    ASSERT_TRUE(probe.ok()) << probe.err;
    EXPECT_EQ(probe.out, "codec_name=dvvideo\nwidth=720\nheight=576\nnb_read_frames=2\n");

    const QImage back = dv::DV_Decoder().decode(frame);
    ASSERT_EQ(back.size(), picture.size());
    double difference = 0;
    for (int y = 0; y < 576; ++y) {
        const uint8_t* a = picture.constScanLine(y);
        const uint8_t* b = back.constScanLine(y);
        for (int i = 0; i < 720 * 3; ++i) difference += std::abs(int{a[i]} - int{b[i]});
    }
    // The mean difference for each colour byte, over 1,244,160 bytes. DV loses detail, so the
    // picture may come back close but not equal.
    EXPECT_LT(difference / (720.0 * 576 * 3), 4.0);
}

TEST_F(DV_Encoder_Test, EncodesAnNtscPictureAndRefusesOtherSizes) {
    dv::DV_Encoder encoder;
    const auto ntsc = encoder.encode(grey_picture(480, 200));
    EXPECT_EQ(ntsc.size(), dv::NTSC_frame_size);
    EXPECT_EQ(dv::frame_system(ntsc), dv::DV_System::NTSC);

    // One size with the wrong width at a valid height, one with a single row too many, and an
    // empty one, for which QImage is null.
    for (const QSize size : {QSize(640, 480), QSize(720, 577), QSize(0, 0)}) {
        QImage wrong(size, QImage::Format_RGB888);
        try {
            encoder.encode(wrong);
            // Reached only when encode() returns normally, that is, when a wrong size was
            // accepted.
            ADD_FAILURE() << "a " << size.width() << " x " << size.height() << " picture";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
        }
    }
    // The encoder goes on working after a refusal.
    EXPECT_EQ(encoder.encode(grey_picture(576)).size(), dv::PAL_frame_size);
}

TEST(DV_Codec, TheDecoderIsAvailable) {
    EXPECT_TRUE(dv::decoder_available());
}

// The version is the one FFmpeg's own tools report for the library they load
// ("libavcodec     59. 37.100 / 59. 37.100": built against / loaded).
TEST(DV_Codec, LibraryVersionAgreesWithFfprobe) {
    const std::string version = dv::library_version();
    ASSERT_TRUE(version.starts_with("libavcodec ")) << version;
    // The prefix is checked first, so that much is tested even where ffprobe is absent.
    if (!test_support::tool_available("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    const auto probe = test_support::run_tool({"ffprobe", "-version"});
    ASSERT_TRUE(probe.ok());
    const auto line = probe.out.find("libavcodec");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the libavcodec line from its name to the end of the line.
    std::string loaded = probe.out.substr(line, probe.out.find('\n', line) - line);
    // What follows the slash is the loaded version. For the line quoted above that is " 59.
    // 37.100", and without ffprobe's padding spaces it becomes "59.37.100".
    loaded = loaded.substr(loaded.find('/') + 1);
    std::erase(loaded, ' ');
    EXPECT_EQ(version, "libavcodec " + loaded);
}

}  // namespace
