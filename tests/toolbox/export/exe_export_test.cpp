// The executable export: its dialog as a model, the header and background its stream
// carries, the build's own template copy, the compressor's arguments and the product
// started after the build.
#include "base/ChildReaper.h"
#include "base/COptions.h"
#include "base/Folders.h"
#include "components/gui/window/CInstExeBackCol.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/mfc/CMemFile.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ModuleBench.h"
#include "toolbox/export/CExportExecutableDlg.h"
#include "toolbox/export/ExeExport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int kBackgroundType = 1055;

FormEvent Event(FormEvent::Kind kind, int id, const char* text = "", bool on = false)
{
    FormEvent e;
    e.kind = kind;
    e.id = id;
    e.text = text;
    e.on = on;
    return e;
}

const FormControl* ControlOf(const std::vector<FormControl>& controls, int id)
{
    for (const FormControl& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool Enabled(const CExportExecutableDlg& dialog, int id)
{
    const std::vector<FormControl> controls = dialog.Controls();
    const FormControl* c = ControlOf(controls, id);
    EXPECT_NE(c, nullptr) << "no control " << id;
    return c && c->enabled;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteScript(const fs::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

class ExeExportTest : public ::testing::Test {
protected:
    ExeExportTest()
    {
        GetOptions() = COptions();
        bench.Catalogue().Define(kBackgroundType, {}, {});
        bench.Catalogue().Register<CInstExeBackCol>(kBackgroundType);
        module = bench.MakeModule();
    }

    // A background component in parent with that colour.
    void AddBackground(CInstCustom* parent, BYTE red, BYTE green, BYTE blue)
    {
        auto* background = bench.Create<CInstExeBackCol>(kBackgroundType, parent);
        const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { ar << red << green << blue; });
        ReadArchive(bytes, [&](CArchive& ar) { background->LoadBin(ar, 157); });
    }

    static void ReadArchive(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& read)
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        read(ar);
    }

    shell_test::TempHome home;
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

using Kind = FormEvent::Kind;

} // namespace

TEST_F(ExeExportTest, OkWaitsForATickedBuildWithATitleAndAFolderAndFoldersFollowTheirBoxes)
{
    CExportExecutableDlg dialog(*module);
    for (int build : {8707, 8708})
        ASSERT_EQ(dialog.Apply(Event(Kind::Check, build, "", false)), "");
    ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8719, "Synth")), "");
    EXPECT_FALSE(Enabled(dialog, IDOK)) << "both build boxes clear";
    for (int id : {8715, 8717, 8711, 8713})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_EQ(dialog.Apply(Event(Kind::Set, 8715, "/out")), "the control 8715 is disabled");
    EXPECT_EQ(dialog.Apply(Event(Kind::Click, IDOK)), "the control 1 is disabled");

    ASSERT_EQ(dialog.Apply(Event(Kind::Check, 8708, "", true)), "");
    EXPECT_TRUE(Enabled(dialog, 8716));
    EXPECT_FALSE(Enabled(dialog, 8715)) << "the 32-bit folder follows its own box";
    ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8716, "")), "");
    EXPECT_FALSE(Enabled(dialog, IDOK)) << "a ticked record without folder";
    ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8716, "/out/")), "");
    EXPECT_EQ(dialog.Records()[1].folder, CString("/out")) << "leaving the edit drops the separator";
    ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8719, "")), "");
    EXPECT_FALSE(Enabled(dialog, IDOK)) << "no title";
    ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8719, "Synth")), "");
    EXPECT_EQ(dialog.Records()[0].name, dialog.Records()[1].name) << "the title goes into both records";
    ASSERT_TRUE(Enabled(dialog, IDOK));
    EXPECT_FALSE(dialog.IsAccepted());
    EXPECT_EQ(dialog.Apply(Event(Kind::Set, 8999, "x")), "the dialog has no control 8999");
    EXPECT_EQ(dialog.Apply(Event(Kind::Check, 8719, "", true)), "the control 8719 cannot take that change");
    ASSERT_EQ(dialog.Apply(Event(Kind::Click, IDOK)), "");
    EXPECT_TRUE(dialog.IsAccepted());
    EXPECT_EQ(GetOptions().exeExport64.folder, CString("/out")) << "OK stores the records in the settings";
}

TEST_F(ExeExportTest, ASecondOpenShowsTheModulesStoredRecordsAndTheDefaultIconStandsForNone)
{
    {
        CExportExecutableDlg first(*module);
        EXPECT_EQ(first.Records()[0].iconPath, GetDefaultIconPath()) << "no icon shows the default one";
        first.Apply(Event(Kind::Check, 8707, "", true));
        first.Apply(Event(Kind::Set, 8719, "Stored"));
        first.Apply(Event(Kind::Set, 8715, "/stored"));
        first.Apply(Event(Kind::Check, 8720, "", true));
        ASSERT_EQ(first.Apply(Event(Kind::Click, IDOK)), "");
    }
    GetOptions().exeExport32 = ExeExportSettings();
    CExportExecutableDlg second(*module);
    EXPECT_EQ(second.Records()[0].name, CString("Stored"));
    EXPECT_EQ(second.Records()[0].folder, CString("/stored"));
    EXPECT_TRUE(second.Records()[0].fullScreen);

    CExportExecutableDlg other(*bench.MakeModule());
    EXPECT_NE(other.Records()[0].name, CString("Stored")) << "another module starts from the settings";
}

TEST_F(ExeExportTest, TheHeaderReadsBackFieldByFieldWithEachBoxInItsBitAndTheBackgroundLast)
{
    module->ShowGuiPrefab();
    ASSERT_NE(module->GetGuiPrefabGui(), nullptr);
    module->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(0, 0, 20, 16));
    module->GetParent()->SetZoom(2.5f);
    CInstCustom* inner = bench.MakeModule(module);
    bench.MakeModule(inner);

    // The six boxes by their ids and the bit of the option word each one sets.
    const struct {
        int box;
        int bit;
    } boxes[] = {{8720, 4}, {8726, 0}, {8722, 1}, {8728, 2}, {8721, 3}, {8729, 5}};
    const int allBoxes[] = {8720, 8726, 8722, 8728, 8721, 8729};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        CExportExecutableDlg dialog(*module);
        for (int id : allBoxes)
            ASSERT_EQ(dialog.Apply(Event(Kind::Check, id, "", id == b.box)), "");
        ASSERT_EQ(dialog.Apply(Event(Kind::Check, 8727, "", b.bit % 2 == 0)), "");
        ASSERT_EQ(dialog.Apply(Event(Kind::Set, 8719, "Window")), "");
        const ExeExportSettings& record = dialog.Records()[1];
        const std::vector<BYTE> stream = ArchiveBytes([&](CArchive& ar) { WriteExecutableStream(ar, *module, record); });

        ExecutableHeader header;
        ReadArchive(stream, [&](CArchive& ar) { header.Load(ar); });
        EXPECT_EQ(header.title, CString("Window"));
        const Gdiplus::RectF panel = module->GetGuiRect();
        ASSERT_GT(panel.Width, 0.0f);
        EXPECT_EQ(header.width, panel.Width * 2.5f);
        EXPECT_EQ(header.height, panel.Height * 2.5f);
        EXPECT_EQ(header.optionWord, 1 << b.bit);
        EXPECT_EQ(header.zoom, 2.5f);
        EXPECT_EQ(header.moduleCount, 2);
        EXPECT_EQ(header.noWaveTableFiles, b.bit % 2 != 0) << "the last flag is written inverted";
        EXPECT_EQ(header.codeMemorySize, GetMaxCodeSize());
        EXPECT_EQ(header.rubyTimeout, GetOptions().rubyTimeout);
        EXPECT_EQ(header.triggerLimitMode, bench.Synth().GetRegistry()->GetTriggerLimitMode());
        // The fixed float, the reserved byte and the field order, as written.
        const std::vector<BYTE> head = ArchiveBytes([&](CArchive& ar) { header.Save(ar); });
        ASSERT_GE(stream.size(), head.size() + 3);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), stream.begin()));
        float fixed = 0;
        std::memcpy(&fixed, head.data() + 1 + 6 + 4 * 4, sizeof fixed);
        EXPECT_EQ(fixed, 8.0f);
        EXPECT_EQ(std::vector<BYTE>(stream.end() - 3, stream.end()), (std::vector<BYTE>{255, 255, 255}))
            << "white without a background component";
    }

    AddBackground(inner, 10, 20, 30);
    AddBackground(module, 40, 50, 60);
    const std::vector<BYTE> stream =
        ArchiveBytes([&](CArchive& ar) { WriteExecutableStream(ar, *module, ExeExportSettings()); });
    EXPECT_EQ(std::vector<BYTE>(stream.end() - 3, stream.end()), (std::vector<BYTE>{10, 20, 30}))
        << "the first one depth first in list order";
}

TEST_F(ExeExportTest, EachBuildHasItsOwnTemplateCopyWithTheRuntimesModeRemovedWhenItGoes)
{
    const fs::path runtime = home.Root() / "plexr_64";
    WriteScript(runtime, "exit 0\n");
    std::string first, second;
    {
        const ExecutableTemplateCopy a(runtime.c_str());
        const ExecutableTemplateCopy b(runtime.c_str());
        first = a.Path().GetString();
        second = b.Path().GetString();
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
        for (const std::string& copy : {first, second}) {
            EXPECT_EQ(ReadText(copy), ReadText(runtime));
            EXPECT_EQ(fs::status(copy).permissions(), fs::status(runtime).permissions());
        }
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    const ExecutableTemplateCopy missing((home.Root() / "none").c_str());
    EXPECT_TRUE(missing.Path().IsEmpty());
}

TEST_F(ExeExportTest, AFakeCompressorGetsExactlyItsOptionAndTheCopysPath)
{
    const fs::path compressor = home.Root() / "upx";
    const fs::path arguments = home.Root() / "arguments.txt";
    WriteScript(compressor, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + arguments.string() + "'\n");
    const fs::path copy = home.Root() / "a copy" / "plexsrc-1";
    CompressRuntimeCopy(compressor.c_str(), copy.c_str());
    EXPECT_EQ(ReadText(arguments), "--compress-resources=0\n" + copy.string() + "\n");
    fs::remove(arguments);
    CompressRuntimeCopy((home.Root() / "no-upx").c_str(), copy.c_str());
    EXPECT_FALSE(fs::exists(arguments)) << "no compressor, nothing run";
}

TEST_F(ExeExportTest, OpenAfterStartsTheProductInItsOwnFolder)
{
    const fs::path folder = home.Root() / "out";
    fs::create_directories(folder);
    const fs::path product = folder / "Synth (64)";
    const fs::path marker = home.Root() / "marker.txt";
    WriteScript(product, "pwd > '" + marker.string() + "'\n");
    const pid_t pid = OpenExecutableProduct(product.c_str());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ChildReaper::Instance().WaitUntilCollected(pid, std::chrono::seconds(30)));
    EXPECT_EQ(ReadText(marker), folder.string() + "\n");
}
