#include "tools/layering/LayerRules.h"

const LayerRules& ProjectLayerRules()
{
    static const LayerRules rules{
        // The factory (catalogue/) creates every class through the registration tables
        // that catalogue/all hands it, so it needs only the engine's class entries and
        // stands below the components, which use its names and symbols; catalogue/all,
        // which links every component library, stands above them.
        .layers = {
            {"platform: system", {"platform/win", "platform/vst3", "platform/vst2"}},
            {"platform: class library", {"platform/mfc"}},
            {"platform: drawing", {"platform/gdiplus"}},
            {"platform: windows", {"platform/window"}},
            {"base", {"base"}},
            {"expression evaluator", {"components/logic/evaluator"}},
            {"connector types", {"catalogue/types"}},
            {"assembler", {"codegen/asm"}},
            {"DSP code translator", {"codegen/dsp"}},
            {"engine", {"engine"}},
            {"catalogue and factory", {"catalogue"}},
            {"drawing layer", {"components/gui/draw"}},
            {"Ruby scripting", {"ruby"}},
            {"components", {"stream", "devices", "components/gui", "components/logic", "components/data",
                            "components/hardware",
                            "shell/presets", "components/system"}},
            {"Ruby stream bridges", {"ruby/bridges"}},
            {"schematic editing", {"editor"}},
            {"schematic window", {"view"}},
            {"every component class", {"catalogue/all"}},
            {"shell", {"shell"}},
            {"plug-in", {"shell/plugin"}},
            {"VST 2 plug-in", {"shell/vst2"}},
            {"toolbox", {"toolbox"}},
            {"test host support", {"tools/hostcommon"}},
            {"tools", {"tools/examples", "tools/vst3host", "tools/vst2host", "tools/moduleres", "tools/layering",
                      "tools/catalogue"}},
        },
        .exceptions = {
            {"devices", "stream",
             "the host's audio end points are stream components: they derive from the "
             "stream component base"},
            {"components/data", "components/logic",
             "the data components use the logic library's routines (the FFT, the rules); "
             "the logic components never use the data ones"},
            {"components/data", "components/system",
             "the memory components release their sample buffers as the wave components do "
             "(after a handshake with the audio thread); the system components never use the "
             "data ones"},
            {"components/system", "stream",
             "the signal analyser is a poly end point: it compiles the stream code upstream "
             "of it; the stream components never use the system ones"},
            {"components/system", "ruby/bridges",
             "the frame library component sends its Frames with the bridges' pooled value "
             "events; the bridges never use the system components"},
            {"devices", "components/gui",
             "the MIDI selectors are option lists: they derive from the front-panel option "
             "selector; the front-panel components never use the device ones"},
            {"components/gui", "components/data",
             "the property controls keep the data library's relink record as their stored "
             "part; the data components never use the front-panel ones"},
        },
        .skippedFolders = {"tests", "bench", "cmake", "scripts", "out", "build"},
        .componentFolders = {"stream", "devices", "components", "shell/presets", "ruby"},
        .engineObjectHeader = "engine/synth/CSynth.h",
        .componentFilesStillIncludingEngineObject = {},
    };
    return rules;
}
