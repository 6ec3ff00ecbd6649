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
            // The assembler is one library; its folders are floors for includes: the code
            // images, the assembler proper (text and encoding) that writes them, running
            // compiled code (which lists faulting code in the assembler's notation).
            {"assembler: code images", {"codegen/asm/image"}},
            {"assembler: text and encoding", {"codegen/asm/text"}},
            {"assembler: running compiled code", {"codegen/asm/run"}},
            {"assembler", {"codegen/asm"}},
            {"DSP code translator", {"codegen/dsp"}},
            // The engine is one library; its folders are floors for includes. The
            // library's own CMakeLists.txt stands above them.
            // The component protocol and the services a component reaches of its engine
            // (protocol/services) include each other: one floor.
            {"engine: protocol", {"engine/protocol"}},
            {"engine: events", {"engine/events"}},
            {"engine: sound", {"engine/sound"}},
            {"engine: wireless", {"engine/wireless"}},
            {"engine: modules", {"engine/modules"}},
            {"engine: engine object", {"engine/synth"}},
            // The editor's name for a component, which the editing grows; the path walk it
            // stands on (protocol/ComponentPaths.h) stays at the bottom for the wireless links.
            {"engine: component handle", {"engine/handle"}},
            {"engine", {"engine"}},
            {"catalogue and factory", {"catalogue"}},
            {"drawing layer", {"components/gui/draw"}},
            // The Ruby library's folders (host, classes, component) use one another: the
            // host starts the classes, the classes reach the component, the component posts
            // to the host. The checker sees them as one folder.
            {"Ruby scripting", {"ruby"}},
            {"Ruby value events", {"ruby/events"}},
            {"shared component parts", {"components/shared"}},
            // The stream components are one library; its folders are floors for
            // includes, the registration table and CMakeLists.txt stand above them.
            {"stream: bases", {"stream/base"}},
            {"stream: voices and poly sections", {"stream/voices"}},
            {"stream: primitives and stream ends", {"stream/primitives", "stream/io"}},
            {"stream components", {"stream"}},
            // What the data components' folders share: the green road's pulls, guarded
            // changes, stored arrays and counts, the limits.
            {"data components' base", {"components/data/base"}},
            // The device library's folders are floors for includes: the code of the device
            // inputs, then the audio devices, the MIDI devices and the host's end points side
            // by side; its registration table stands at its top.
            {"devices: input code", {"devices/code"}},
            {"devices: audio, MIDI and host end points", {"devices/audio", "devices/midi", "devices/host"}},
            // The stored part of a property control, which the colour constant builds on.
            {"front-panel edit and property controls", {"components/gui/controls"}},
            {"components", {"devices", "components/gui/views", "components/gui/mouse",
                            "components/gui/colour", "components/gui/window", "components/logic",
                            "components/gui/bitmap",
                            "components/data/primitives", "components/data/bus",
                            "components/data/arrays", "components/data/memory",
                            "components/data/strings", "components/hardware",
                            "shell/presets", "components/system/dll", "components/system/net",
                            "components/system/files", "components/system/waves",
                            "components/system/info"}},
            // A component folder split by concern keeps its registration table and its
            // CMakeLists.txt at its top, above its subfolders.
            {"split component folders' tables", {"components/data", "components/system",
                                                 "components/gui"}},
            // The components of the 32-bit x86 deliverables alone, which build on the
            // stream, front-panel and hardware components.
            {"32-bit x86 components", {"components/x86"}},
            {"Ruby stream bridges", {"ruby/bridges"}},
            {"schematic editing", {"editor"}},
            {"schematic window", {"view"}},
            {"every component class", {"catalogue/all"}},
            {"shell", {"shell"}},
            {"plug-in", {"shell/plugin"}},
            {"VST 2 plug-in", {"shell/vst2"}},
            {"executable runtime", {"shell/exe"}},
            {"toolbox", {"toolbox"}},
            {"test host support", {"tools/hostcommon"}},
            {"tools", {"tools/examples", "tools/vst3host", "tools/vst2host", "tools/moduleres", "tools/layering",
                      "tools/catalogue", "tools/editor"}},
        },
        .exceptions = {},
        // An engine file that must, for a while, include a header of a higher engine floor
        // is listed here with that floor; none does.
        .filesStillReachingUp = {},
        .skippedFolders = {"tests", "bench", "cmake", "scripts", "out", "build"},
        .componentFolders = {"stream", "devices", "components", "shell/presets", "ruby"},
        .engineObjectHeader = "engine/synth/CSynth.h",
        .componentFilesStillIncludingEngineObject = {},
    };
    return rules;
}
