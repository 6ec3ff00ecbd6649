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
            {"Ruby value events", {"ruby/events"}},
            {"shared component parts", {"components/shared"}},
            {"stream components", {"stream"}},
            {"components", {"devices", "components/gui", "components/logic", "components/data",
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
        .exceptions = {},
        .skippedFolders = {"tests", "bench", "cmake", "scripts", "out", "build"},
        .componentFolders = {"stream", "devices", "components", "shell/presets", "ruby/events", "ruby/bridges"},
        .engineObjectHeader = "engine/synth/CSynth.h",
        .componentFilesStillIncludingEngineObject = {},
    };
    return rules;
}
