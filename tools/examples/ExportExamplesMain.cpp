// corvane_export_examples: builds the example schematics and exports each as a VST 3
// bundle into the given folder. Exit status 0 when every bundle was written, 1 when one
// failed, 2 for a wrong command line.
#include "tools/examples/ExampleSchematics.h"

#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "toolbox/Vst3Export.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: corvane_export_examples <folder>\n";
        return 2;
    }
    try {
        ExampleSchematic example = MakeExampleSynth(argv[1]);
        const CString bundle = Vst3ProductPath(example.settings, true);
        if (!BuildVst3Plugin(*example.module, bundle, example.settings, true)) {
            std::cerr << "corvane_export_examples: the export of " << bundle.GetString() << " failed\n";
            return 1;
        }
        std::cout << bundle.GetString() << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane_export_examples: " << e.what() << '\n';
    }
    return 1;
}
