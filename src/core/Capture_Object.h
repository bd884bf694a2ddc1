#pragma once
// What the core needs of the capture object that the capture window creates: a way to
// stop it. The capture class implements this interface.
namespace Module_canoe {

class Capture_Object {
  public:
    virtual ~Capture_Object() = default;
    // Stops a running capture; only traces when none runs. Reports nothing.
    virtual void Stop_Capture() = 0;
};

}  // namespace Module_canoe
