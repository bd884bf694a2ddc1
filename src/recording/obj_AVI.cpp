/*
 * Keeps one cls_AVI_handler behind a function-local static pointer, which the public functions
 * share to make, look up or release it.
 */
#include "recording/obj_AVI.h"

#include <memory>

namespace Module_recording {
namespace {

std::unique_ptr<cls_AVI_handler>& held() {
    static std::unique_ptr<cls_AVI_handler> object;
    return object;
}

}  // namespace

cls_AVI_handler& obj_AVI() {
    if (!held()) held() = std::make_unique<cls_AVI_handler>();
    return *held();
}

cls_AVI_handler* obj_AVI_if_made() {
    return held().get();
}

// References obtained from obj_AVI are invalid afterwards.
void Release_obj_AVI() {
    held().reset();
}

}  // namespace Module_recording
