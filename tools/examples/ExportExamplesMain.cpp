// corvane_export_examples: builds the example schematics and exports each as a VST 3
// bundle and as a VST 2 plug-in into the given folder, printing the paths one a line (the
// bundle first): the x86-64 products, then the 32-bit x86 ones when their templates lie
// beside the command. Exit status 0 when every product was written, 1 when one failed, 2
// for a wrong command line.
#include "tools/examples/ExampleSchematics.h"

#include "base/Files.h"
#include "base/Folders.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "toolbox/export/Vst2Export.h"
#include "toolbox/export/Vst3Export.h"

#include <iostream>

namespace {

// The VST 2 twin of the example's settings: an instrument of the same name and vendor.
Vst2ExportSettings Vst2SettingsOf(const Vst3ExportSettings& settings)
{
    Vst2ExportSettings vst2;
    vst2.exportType = 1;
    vst2.name = settings.name;
    vst2.vendor = settings.vendor;
    vst2.folder = settings.folder;
    vst2.pluginId = "CvEx";
    vst2.version = settings.version;
    vst2.wavetableFiles = settings.wavetableFiles;
    return vst2;
}

// Writes the VST 3 bundle and the VST 2 plug-in of one bitness and prints their paths.
bool ExportPair(ExampleSchematic& example, bool is64)
{
    const CString bundle = Vst3ProductPath(example.settings, is64);
    if (!BuildVst3Plugin(*example.module, bundle, example.settings, is64)) {
        std::cerr << "corvane_export_examples: the export of " << bundle.GetString() << " failed\n";
        return false;
    }
    const Vst2ExportSettings vst2 = Vst2SettingsOf(example.settings);
    const CString plugin = Vst2ProductPath(vst2, is64);
    if (!BuildVst2Plugin(*example.module, plugin, vst2, is64)) {
        std::cerr << "corvane_export_examples: the export of " << plugin.GetString() << " failed\n";
        return false;
    }
    std::cout << bundle.GetString() << '\n' << plugin.GetString() << '\n';
    return true;
}

bool Has32BitTemplates()
{
    return FileExists(GetVst3RuntimePath(false)) && FileExists(GetVst2RuntimePath(false));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: corvane_export_examples <folder>\n";
        return 2;
    }
    try {
        ExampleSchematic example = MakeExampleSynth(argv[1]);
        if (!ExportPair(example, true) || (Has32BitTemplates() && !ExportPair(example, false)))
            return 1;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane_export_examples: " << e.what() << '\n';
    }
    return 1;
}
