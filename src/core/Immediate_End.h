#pragma once
// Ends the program at once, without the orderly exit. Tests install a hook in its place;
// then the call returns, and every caller returns right after it.
#include <functional>

using Immediate_End_Hook = std::function<void()>;

void Immediate_End();
Immediate_End_Hook Set_Immediate_End_Hook(Immediate_End_Hook hook);
