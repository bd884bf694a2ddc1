#pragma once
// The hourglass mouse pointer over the whole program for the length of a long step: shown
// while the object lives, the pointer before it back when it ends. Without a GUI
// application nothing happens.
namespace platform {

class Wait_Cursor {
  public:
    Wait_Cursor();
    ~Wait_Cursor();
    Wait_Cursor(const Wait_Cursor&) = delete;
    Wait_Cursor& operator=(const Wait_Cursor&) = delete;

  private:
    bool shown_ = false;
};

}  // namespace platform
