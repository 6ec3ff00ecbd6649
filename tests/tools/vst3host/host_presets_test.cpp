// The host program drives a product of the deliverable whose preset manager counts its
// programs from a preset float: it lists the parameters and programs, chooses a program,
// sets values, and carries the state from one run into the next.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"
#include "tools/vst3host/HostFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#ifdef CORVANE_PLEXA3_LIBRARY
#include "catalogue/ComponentFactory.h"
#include "engine/CInstCustom.h"
#include "engine/CSynth.h"
#include "engine/EngineClasses.h"
#include "engine/ModuleContents.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CSchematicArchive.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetString.h"
#include "shell/presets/PresetClasses.h"
#include "stream/StreamClasses.h"
#include "devices/DeviceClasses.h"
#include "toolbox/Vst3StreamWriter.h"
#include "tools/vst3host/Vst3Module.h"
#endif

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

// A stereo pass-through whose preset manager takes its count (3) from a preset float and
// numbers two named preset floats.
std::string MakePresetBundle(const TempFolder& folder)
{
    RegisterEngineClasses(&RegisterInstClass);
    RegisterStreamClasses(&RegisterInstClass);
    RegisterDeviceClasses(&RegisterInstClass);
    RegisterPresetClasses(&RegisterInstClass);
    InstallComponentCatalogue();
    CSynth synth;
    const auto make = [&](CInstCustom* module, int typeId, int x, int y) {
        CInst* component = CreateInstByTypeId(uint32_t(typeId), &synth, module, x, y);
        module->GetContents().AddComponent(component);
        return component;
    };
    auto* root = static_cast<CInstCustom*>(make(synth.GetTopModule(), 1, 10, 10));
    for (int c = 0; c < 2; ++c) {
        CInst* in = make(root, 75, 1, 1 + 2 * c);
        CInst* out = make(root, 9, 40, 1 + 2 * c);
        in->SetName(c ? "R" : "L");
        out->SetName(c ? "R" : "L");
        root->AddLink(in, 0, out, 0);
    }
    CInst* manager = make(root, 190, 10, 10);
    auto* count = static_cast<CInstPresetFloat*>(make(root, 189, 10, 20));
    count->AdoptValues({3.0f, {3.0f}});
    root->AddLink(count, 0, manager, 0);
    for (const char* title : {"Cutoff", "Res"}) {
        auto* name = static_cast<CInstPresetString*>(make(root, 536, 20, 20));
        name->AdoptValues({title, {title}});
        CInst* value = make(root, 189, 30, 20);
        root->AddLink(name, 0, value, 2);
        root->AddLink(manager, 0, value, 0);
    }
    root->ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Presets";
    settings.vendor = "Plexa Vendor";
    settings.version = 3;
    settings.classId.Data1 = 0x12345679;
    CMemFile schematic(1024);
    {
        CSchematicArchive container(&schematic, false);
        WriteVst3Stream(container.GetArchive(), *root, settings);
    }
    schematic.SeekToBegin();
    const fs::path bundle = folder.Path() / "Presets.vst3";
    const fs::path library = bundle / "Contents" / Vst3Module::MachineFolder() / "Presets.so";
    fs::create_directories(library.parent_path());
    CEmbeddedArchiveWriter writer(CORVANE_PLEXA3_LIBRARY, "");
    writer.AddFileObject(&schematic, "mod.cvx");
    EXPECT_EQ(writer.Write(library.c_str()), CEmbeddedArchiveWriter::kWritten);
    return bundle.string();
}

std::string RunInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    RunHost(ParseHostOptions(args), out);
    return out.str();
}

TEST(HostPresets, ProgramsParametersAndStateThroughTheHost)
{
    TempFolder folder;
    const std::string bundle = MakePresetBundle(folder);
    const std::string output = folder / "out.wav";
    const std::string state = folder / "state.bin";
    std::string out = RunInProcess({bundle, output, "--seconds", "0.01", "--program", "2", "--set",
                           "32769=0.25", "--save-state", state});
    EXPECT_THAT(out, HasSubstr("parameter 0: \"Program\", units \"\", steps 2"));
    EXPECT_THAT(out, HasSubstr("parameter 32768: \"Cutoff\""));
    EXPECT_THAT(out, HasSubstr("parameter 32769: \"Res\""));
    EXPECT_THAT(out, HasSubstr("program list 0: \"Programs\", 3 programs"));
    EXPECT_THAT(out, HasSubstr("program 2: \"Program 3\""));
    EXPECT_THAT(out, HasSubstr("program 2 chosen"));
    EXPECT_THAT(out, HasSubstr("value of parameter 0: 1\n"));
    EXPECT_THAT(out, HasSubstr("value of parameter 32769: 0.25\n"));

    // The next run starts from the saved state and saves the same bytes again.
    const std::string again = folder / "again.bin";
    out = RunInProcess({bundle, output, "--seconds", "0.01", "--load-state", state, "--set", "32768=0",
               "--save-state", again});
    EXPECT_THAT(out, HasSubstr("value of parameter 0: 1\n"));
    EXPECT_THAT(out, HasSubstr("value of parameter 32769: 0.25\n"));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(state));

    EXPECT_THROW(RunInProcess({bundle, output, "--program", "3"}), Vst3HostError);
    EXPECT_THROW(RunInProcess({bundle, output, "--set", "7=0.5"}), Vst3HostError);
    EXPECT_THROW(ParseHostOptions({bundle, output, "--set", "7"}), HostUsageError);
    EXPECT_THROW(ParseHostOptions({bundle, output, "--set", "7=2"}), HostUsageError);
}

#endif

} // namespace
