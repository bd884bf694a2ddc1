#pragma once
// The image routines under every picture the program shows: a line-doubled field, the
// quarter turn, the left-right mirror, the two blends and line doubling, all on whole
// 24-bit pictures in memory (rows from the top down, see Picture_View), plus the processor
// cycle counter.
//
// Every routine checks its pictures first: a size that does not fit, a field or mode out
// of range, or a target that overlaps its source raises "Invalid procedure call" with a
// message naming the routine; nothing is written then.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture_view.h"

namespace platform::image_routines {

// DV is interlaced bottom field first: the field first in time is made of the lower line
// of each line pair (rows 1, 3, 5, ... counted from 0 at the top). Field 1 is that field,
// field 2 the other one (rows 0, 2, 4, ...), 20 ms later in PAL.
inline constexpr int First_field = 1;
inline constexpr int Second_field = 2;

// The target (same size as the source) becomes the chosen field of the source with each
// of its lines doubled: rows 2k and 2k + 1 both hold the field's line of that pair. The
// target may be the source itself (the same view); otherwise they must not overlap.
void deinterlaceFrame2(const Const_Picture_View& source, const Picture_View& target, int field);

// Line doubling in place: the first field of the picture, each line doubled.
void linedouble(const Picture_View& picture);

// The target, of source height × source width pixels, becomes the source turned a quarter
// turn clockwise (the source's top row becomes the target's right column). With `mirror`
// the turned picture is also mirrored left to right (the top row becomes the left column).
void Rotate90(const Const_Picture_View& source, const Picture_View& target, bool mirror = false);

// The target, of source height x source width pixels, becomes the chosen field of the
// source line-doubled and turned a quarter turn clockwise: what deinterlaceFrame2 followed
// by Rotate90 give, in one pass over the field's own lines (each doubled line becomes two
// neighbouring columns). The target must not overlap the source.
void Field_Rotate90(const Const_Picture_View& source, const Picture_View& target, int field);

// The line-doubled field and the turned field (as above), written in the screen's
// 32-bit format (Picture_View_32) from a 24-bit source: each target pixel is 0xFF000000 |
// the source's R, G, B, so the result is the 24-bit routine's pixel for pixel. The picture
// box keeps its layer in that format, so a field drawn into it is shown without another
// conversion. The target must not overlap the source.
void deinterlaceFrame2(const Const_Picture_View& source, const Picture_View_32& target, int field);
void Field_Rotate90(const Const_Picture_View& source, const Picture_View_32& target, int field);

// The target, of 2 x lines' height wide and lines' width high, becomes the picture whose
// every line is one of the given lines twice, turned a quarter turn clockwise: a field's
// lines (32-bit, one after the other) give what Field_Rotate90 gives of the frame they
// were taken from. The target must not overlap the lines.
void Lines_Rotate90_Doubled(const Picture_View_32& lines, const Picture_View_32& target);

// A row of 24-bit pixels (R, G, B) written as 32-bit pixels 0xFFRRGGBB, the screen's
// format (QImage::Format_RGB32).
void RGB888_Row_To_RGB32(const uint8_t* in, uint32_t* out, int pixels);

// Mirrors the picture left to right in place.
void FlipImageRGB24(const Picture_View& picture);

// Blends the source into the target (same size), byte by byte: mode 1 keeps the lighter of
// the two values, mode 2 the darker, so a target blended with frame after frame
// accumulates every bright (mode 1) or dark (mode 2) thing that passed.
inline constexpr int LBlend_lighten = 1;
inline constexpr int LBlend_darken = 2;
void LBlend(const Const_Picture_View& source, const Picture_View& target, int mode);

// Adds `factor` percent of the difference between the source and the first frame to the
// target, byte by byte (rounded, limited to 0 .. 255); factors are limited to 0 .. 100.
// A target that starts as the first frame thus holds the blend of the source and the first
// frame by the factor, and further calls add every later frame's moving parts over it.
void ABlend(const Const_Picture_View& source, const Picture_View& target,
            const Const_Picture_View& first_frame, int factor);

// Copies the source stretched (nearest pixel) onto the target's rectangle at (left, top)
// of target_width x target_height, leaving out every source pixel of the key colour
// (0xRRGGBB): the colour-key blit that lays an overlay over a picture. Parts of the
// rectangle outside the target are cut off; an empty source or rectangle draws nothing.
void Transparent_Blt(const Const_Picture_View& source, const Picture_View& target, int left,
                     int top, int target_width, int target_height, uint32_t key_rgb);
// The same onto a 32-bit picture (each pixel laid becomes 0xFFRRGGBB).
void Transparent_Blt(const Const_Picture_View& source, const Picture_View_32& target, int left,
                     int top, int target_width, int target_height, uint32_t key_rgb);

// The runs of pixels of a picture that are not the key colour (0xRRGGBB), row by row:
// what a colour-key blit of it lays over a picture of its own size. An overlay of a goal
// line and lane marks is mostly key colour, so laying it through its runs reads only the
// few pixels it has.
struct Key_Runs {
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
    };
    std::vector<Run> runs;
    int width = 0;
    int height = 0;
};
Key_Runs Find_Key_Runs(const Const_Picture_View& source, uint32_t key_rgb);

// Transparent_Blt of the source at (0, 0) of a target of its own size, through the runs
// Find_Key_Runs found in the same pixels. A target of another size than the runs' is
// "Invalid procedure call".
void Transparent_Blt(const Const_Picture_View& source, const Key_Runs& runs,
                     const Picture_View_32& target);

// A 64-bit count that grows with the processor's cycles (the time-stamp counter; a
// nanosecond count on processors without one).
int64_t GetCycleCount();

// The version text of the image routines.
std::string BlendVersion();

}  // namespace platform::image_routines
