#pragma once
// The DV codec check. The DV decoder is FFmpeg's dvvideo; the codes "dvsd" and "CDVC"
// both find it, so the check settles on "CDVC".
#include <string>

namespace Module_Codecs {

// Requires a DV decoder and records its code in g_DV_FourCC ("CDVC" wins over "dvsd").
// Without one it shows "No DV codec installed!" with the installation hint and ends the
// program at once.
void Eval_Codecs();

// The decoder installed for a video four-character code, or "" when there is none.
std::string Get_Codec_dll(const std::string& FourCC);

}  // namespace Module_Codecs
