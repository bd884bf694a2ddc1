#pragma once
// One lane mark laid over the finish picture: a small circle with the lane's number,
// placed by the operator on that lane, with a dotted red line running 300 pixels from it
// to one side. The circle's colours tell whether the lane has a finish time or a status
// code; a click inside its square box selects the lane.
//
// A new mark has every value 0. The position is set through Lane_pos_X / Lane_pos_Y and
// read through X / Y. The members trap nothing: a failure goes to the caller.
#include <cstdint>

#include "core/modAPIDraw.h"

class Device_Context;

// Diameter in pixels of a lane mark's circle, and side of its square hit box.
inline constexpr int32_t Lane_Mark_Size = 25;

class Cls_lane {
  public:
    // The time that marks a lane without a result.
    static constexpr int32_t Time_Empty = 999'999'999;
    // Times from here below Time_Empty are status codes (disqualified, did not start, ...).
    static constexpr int32_t First_Status_Code = 100'000'001;
    // Length in pixels of the lane line beside the circle.
    static constexpr int32_t Lane_Line_Length = 300;

    // time, click time and goal field := 0.
    void Clear_Rank();

    int32_t Field() const { return m_Field; }
    void Field(int32_t value) { m_Field = value; }
    void Lane_number(int16_t value) { m_Lane_number = value; }
    int16_t Lane_number() const { return m_Lane_number; }
    // The centre of the circle in overlay pixels; fractions round half to even, a value
    // beyond 32 bits is an overflow failure.
    void Lane_pos_X(double value);
    void Lane_pos_Y(double value);
    int32_t X() const { return m_X; }
    int32_t Y() const { return m_Y; }
    // The lane's finish time in milliseconds or a status code; 0 = none.
    void time(int32_t value) { m_time = value; }
    int32_t time() const { return m_time; }
    int32_t click_time() const { return m_click_time; }
    void click_time(int32_t value) { m_click_time = value; }

    // True when (x, y) lies strictly inside the 25 × 25 square around the centre.
    bool Within(float x, float y) const;

    // Draws the mark onto the device context: the filled circle with its ring, the number
    // and the lane line (to the left when flipped, else to the right).
    void Draw_lane(Device_Context* hDC, bool flipped);
    // One dotted red stroke between the two drawing points, the second point left out.
    void Do_DrawDCLine_lane(Device_Context* hDC);

  private:
    void Draw_Number(Device_Context* hDC, int32_t left, int32_t top, int32_t colour) const;

    int16_t m_Lane_number = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_time = 0;
    int32_t m_click_time = 0;
    int32_t m_Field = 0;
    // Scratch corners used while drawing.
    modAPIDraw::Point m_Point1;
    modAPIDraw::Point m_Point2;
};
