#pragma once
// The program-wide recording object: the recording open in the viewer, which the result,
// marathon, live set-up and frame export windows reach through it as well. It is made on
// first use and closed explicitly (on Close, before another recording is opened, and when
// the viewer unloads). The capture window and the viewer's convert command keep recording
// objects of their own.
#include "recording/cls_AVI_handler.h"

namespace Module_recording {

// The object, made when it does not exist yet.
cls_AVI_handler& obj_AVI();

// The object when it has been made; null otherwise. Never makes it.
cls_AVI_handler* obj_AVI_if_made();

// Ends the object, closing what it holds, so that the next use makes a new one (tests).
void Release_obj_AVI();

}  // namespace Module_recording
