/*
 * Probes two DV codes through Get_Codec_dll, keeps the code that answered in the global
 * g_DV_FourCC, and ends the program when that global is still empty afterwards.
 */
#include "core/Module_Codecs.h"

#include "core/End_Program.h"
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "platform/prompts.h"
#include "platform/video_codecs.h"

namespace Module_Codecs {

using Module_vek_Globals::g_DV_FourCC;

void Eval_Codecs() {
    Error_Trap trap("Eval_Codecs", "Module", "Module_Codecs");
    trap.run([&] {
        trap.line = 10;
        mTrace::Trace_String("*Eval_Codecs begin");
        trap.line = 20;
        if (!Get_Codec_dll("dvsd").empty()) g_DV_FourCC = "dvsd";
        trap.line = 30;
        // The order sets the preference: when both codes have a decoder, this later assignment
        // replaces the "dvsd" stored above.
        if (!Get_Codec_dll("CDVC").empty()) g_DV_FourCC = "CDVC";
        trap.line = 40;
        if (g_DV_FourCC.empty()) {
            platform::prompts::message_box(
                "No DV codec installed!\r\n"
                "Please follow the installation instructions!\r\n"
                "The DV codec is included in the installation files!");
            End_Program();
            return;
        }
        trap.line = 50;
        mTrace::Trace_String("*Eval_Codecs end");
    });
}

std::string Get_Codec_dll(const std::string& FourCC) {
    // Assigned only once the lookup has returned, so a lookup that fails under the trap leaves it
    // empty, the same as no decoder.
    std::string result;
    Error_Trap trap("Get_Codec_dll", "Module", "Module_Codecs");
    trap.run([&] {
        trap.line = 10;
        result = platform::video_codecs::decoder_for_fourcc(FourCC);
    });
    return result;
}

}  // namespace Module_Codecs
