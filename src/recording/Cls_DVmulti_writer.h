#pragma once
// Writes the DV frames held by several capture objects into one file, interleaved frame
// by frame (frame 1 of every object in turn, then frame 2 of every object, ...), and
// reports its progress.
//
// The file's layout follows its suffix (any letter case):
//   ".sdv"     an old single-file recording: the header record (Sdv_Header_Record) at
//              byte 0, with the stream and frame counts, the data offset 21,974, the heat
//              slots and the first hit and first boat fields, and the frames behind it;
//   any other  raw DV: the frames from byte 0 and no record, which would spoil the first
//              frame; the record is only kept in the object.
// With append the frames go behind what the file holds and the record is left alone.
//
// Write_DV_streams2 traps its failures (the error report, "Write_DV_streams2 of Class
// Module Cls_DVmulti_writer") and leaves the file as written so far; the other members
// trap nothing.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "recording/Binary_File.h"
#include "recording/Capture_Frame_Source.h"
#include "recording/Sdv_Header_Record.h"

class Cls_DVmulti_writer {
  public:
    Cls_DVmulti_writer();
    Cls_DVmulti_writer(const Cls_DVmulti_writer&) = delete;
    Cls_DVmulti_writer& operator=(const Cls_DVmulti_writer&) = delete;

    // Writes the frames of every capture object (each asked for as many frames as the
    // first one holds) into fileName: a new file, or with `append` behind the file's end.
    // A frame without the capture record stops all captures and says "ZKCD fail"; it is
    // written all the same.
    void Write_DV_streams2(std::span<Capture_Frame_Source* const> capture_objects, bool append);

    // The progress event: the percentage of frames written, whenever it is a multiple of
    // 10, once for every capture object.
    void PercentDone(std::function<void(int16_t)> handler) { percent_done_ = std::move(handler); }

    // Notes the PC tick of the heat start (kept, not written).
    void Set_Heat_start();
    // The heat slot's (0 to 3) heat ID: zeroed, then the text's ANSI bytes; a text of more
    // than 10 characters leaves it zero, an empty one unchanged.
    void Heat_ID(int16_t heat, std::string_view id);
    void Heat_Start(int16_t heat, int32_t start);
    // Nothing sets it, so it is 0.
    int32_t Heat_Start_Correction(int16_t heat) const;

    const std::string& fileName() const { return fileName_; }
    void fileName(std::string_view path) { fileName_ = std::string(path); }

    // Settings kept for the caller; the writing does not use them.
    void Start_Cam(int16_t value) { start_cam_ = value; }
    void Club_Speed(int16_t value) { club_speed_ = value; }
    void rotated(int16_t value) { rotated_ = value; }
    void Lanes_flipped(int16_t value) { lanes_flipped_ = value; }
    void Lanes_locked(int16_t value) { lanes_locked_ = value; }
    void Show_goalline(int16_t value) { show_goalline_ = value; }
    void Player_name(std::string_view value) { player_name_ = std::string(value); }
    void Company_name(std::string_view value) { company_name_ = std::string(value); }
    void Model_FileName(std::string_view value) { model_file_name_ = std::string(value); }
    void DV_Comment_Text(std::string_view value) { comment_text_ = std::string(value); }
    // Kept as 16-bit values: Overflow (6) beyond that range.
    void goal_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Size of the output file in bytes; 0 without a file name; File not found (53) when
    // there is no such file.
    int64_t File_size() const;
    // Closes the output file when it is still open (after a write that found no frames).
    void Close_File();
    void Trigger() {}

    // The header record as the object keeps it.
    const Sdv_Header_Record& Header_Record() const { return record_; }
    // Above 0 while the output file is open.
    int16_t File_num() const { return file_.number(); }

  private:
    void Write_Streams(std::span<Capture_Frame_Source* const> capture_objects, bool append,
                       int32_t& line);
    // Notes the capture record's hit and first-boat marks of frame n.
    void Note_Capture_Record(std::span<const uint8_t> frame, int32_t n);
    void Raise_Percent_Done(int32_t n, int32_t frames);

    std::string comment_text_;
    int32_t heat_start_tick_ = 0;
    int16_t lanes_locked_ = 0;
    int16_t lanes_flipped_ = 0;
    int16_t rotated_ = 0;
    int16_t show_goalline_ = 0;
    std::string model_file_name_;
    std::string player_name_;
    std::string company_name_;
    int16_t club_speed_ = 0;
    int16_t start_cam_ = 0;
    int16_t goal_x1_ = 0, goal_y1_ = 0, goal_x2_ = 0, goal_y2_ = 0;
    Sdv_Header_Record record_;
    Binary_File file_;
    int64_t file_length_ = 0;
    std::string fileName_;

    std::function<void(int16_t)> percent_done_;
    // Of the write running: the first frame with a hit (0 while none) and the last frame
    // with the first-boat mark (0 while none).
    int32_t first_hit_frame_ = 0;
    int32_t first_boat_frame_ = 0;
};
