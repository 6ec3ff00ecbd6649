// The plug-in export dialog as its model: the records it starts from, the controls'
// enabled states, the random id, the class-id text, and what a create stores.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "toolbox/NameBasedGuid.h"
#include "toolbox/export/CExportVst.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

class ExportVstDialogTest : public ::testing::Test {
protected:
    ExportVstDialogTest()
    {
        module = bench.MakeModule();
        GetOptions() = COptions();
        GetOptions().vst3ExportedLast = false;
    }

    static FormEvent Event(FormEvent::Kind kind, int id, const char* text = "", bool on = false)
    {
        FormEvent e;
        e.kind = kind;
        e.id = id;
        e.text = text;
        e.on = on;
        return e;
    }
    static std::string Apply(CExportVst& dialog, FormEvent::Kind kind, int id, const char* text = "", bool on = false)
    {
        return dialog.Apply(Event(kind, id, text, on)).GetString();
    }
    static const FormControl& ControlOf(const std::vector<FormControl>& controls, int id)
    {
        for (const FormControl& c : controls)
            if (c.id == id)
                return c;
        static const FormControl none{};
        ADD_FAILURE() << "no control " << id;
        return none;
    }
    static bool Enabled(const CExportVst& dialog, int id) { return ControlOf(dialog.Controls(), id).enabled; }

    shell_test::TempHome home;
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

using Kind = FormEvent::Kind;

struct PageIds {
    int page, name, build32, build64, folder32, folder64, choose32, create;
};
constexpr PageIds kPages[] = {{kExportVst2Page, 8909, 8907, 8908, 8914, 8915, 8916, 8922},
                              {kExportVst3Page, 9009, 9007, 9008, 9014, 9015, 9016, 9025}};

} // namespace

TEST_F(ExportVstDialogTest, CreateWaitsForATickedBuildWithANameAndAFolderAndFoldersFollowTheirBoxes)
{
    for (const PageIds& p : kPages) {
        SCOPED_TRACE(p.page);
        CExportVst dialog(*module);
        ASSERT_EQ(Apply(dialog, Kind::Tab, p.page), "");
        Apply(dialog, Kind::Check, p.build32, "", false);
        Apply(dialog, Kind::Check, p.build64, "", false);
        Apply(dialog, Kind::Set, p.name, "Synth");
        EXPECT_FALSE(Enabled(dialog, p.create)) << "both build boxes clear";
        EXPECT_FALSE(Enabled(dialog, p.folder32));
        EXPECT_FALSE(Enabled(dialog, p.choose32));
        EXPECT_EQ(Apply(dialog, Kind::Set, p.folder32, "/out"), "the control " + std::to_string(p.folder32) + " is disabled");
        EXPECT_EQ(Apply(dialog, Kind::Click, p.create), "the control " + std::to_string(p.create) + " is disabled");

        Apply(dialog, Kind::Check, p.build64, "", true);
        EXPECT_TRUE(Enabled(dialog, p.folder64));
        EXPECT_FALSE(Enabled(dialog, p.folder32));
        Apply(dialog, Kind::Set, p.folder64, "");
        EXPECT_FALSE(Enabled(dialog, p.create)) << "a ticked bitness without a folder";
        Apply(dialog, Kind::Set, p.folder64, "/out/");
        EXPECT_TRUE(Enabled(dialog, p.create));
        Apply(dialog, Kind::Set, p.name, "");
        EXPECT_FALSE(Enabled(dialog, p.create)) << "without a name";
        Apply(dialog, Kind::Set, p.name, "Synth");
        EXPECT_FALSE(dialog.IsAccepted());
        EXPECT_EQ(Apply(dialog, Kind::Click, p.create), "");
        EXPECT_TRUE(dialog.IsAccepted());
        EXPECT_EQ(dialog.GetKind(), p.page == kExportVst3Page ? CExportVst::Kind::Vst3 : CExportVst::Kind::Vst2);
    }
}

TEST_F(ExportVstDialogTest, ChangesTheControlsDoNotAllowAreRefusedWithTheReason)
{
    CExportVst dialog(*module);
    const struct {
        FormEvent event;
        const char* refused;
    } cases[] = {
        {Event(Kind::Tab, 8700), "the dialog has no page 8700"},
        {Event(Kind::Set, 9009, "x"), "the page 8900 has no control 9009"},
        {Event(Kind::Check, 8909, "", true), "the control 8909 is an edit"},
        {Event(Kind::Set, 8907, "x"), "the control 8907 is a box"},
        {Event(Kind::Click, 8910), "the control 8910 is a combo box"},
        {Event(Kind::Set, 8910, "Synth"), "the control 8910 has no choice \"Synth\""},
        {Event(Kind::Set, 8913, "1.5"), "the version \"1.5\" is not a whole number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(dialog.Apply(c.event).GetString()), c.refused);
    EXPECT_EQ(Apply(dialog, Kind::Set, 8910, "Instrument"), "");
    EXPECT_EQ(ControlOf(dialog.Controls(), 8910).selection, 1);
    EXPECT_EQ(Apply(dialog, Kind::Set, 8910, "0"), "") << "a choice by its index";
    EXPECT_EQ(ControlOf(dialog.Controls(), 8910).selection, 0);
}

TEST_F(ExportVstDialogTest, ATypedFolderLosesOneTrailingSeparatorAndASlashAloneStays)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"C:\\out\\", "C:\\out"}, {"/out/", "/out"}, {"/out//", "/out/"}, {"/", "/"}, {"/out", "/out"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(TrimFolder(c.typed).GetString(), c.stored);
        for (const PageIds& p : kPages) {
            CExportVst dialog(*module);
            Apply(dialog, Kind::Tab, p.page);
            Apply(dialog, Kind::Check, p.build32, "", true);
            Apply(dialog, Kind::Check, p.build64, "", true);
            Apply(dialog, Kind::Set, p.folder32, c.typed);
            Apply(dialog, Kind::Set, p.folder64, c.typed);
            EXPECT_STREQ(ControlOf(dialog.Controls(), p.folder32).text.GetString(), c.stored) << p.page;
            EXPECT_STREQ(ControlOf(dialog.Controls(), p.folder64).text.GetString(), c.stored) << p.page;
        }
    }
}

TEST(ExportVstRandomId, OverEverySeedTheIdHasFourCharactersNoneOfTheExcludedOnes)
{
    const std::string_view excluded = " !\"%&<>";
    for (unsigned minute = 0; minute < 60; ++minute)
        for (unsigned second = 0; second < 60; ++second)
            for (unsigned millisecond = 0; millisecond < 1000; ++millisecond) {
                const unsigned seed = second * 1000 + minute * 100000 + millisecond;
                const CString id = RandomUniqueId(seed);
                const std::string_view text(id.GetString(), size_t(id.GetLength()));
                if (text.size() != 4 || text.find_first_of(excluded) != std::string_view::npos) {
                    ADD_FAILURE() << "seed " << seed << " gave \"" << id.GetString() << "\"";
                    return;
                }
            }
    EXPECT_EQ(RandomUniqueId(4242), RandomUniqueId(4242)) << "the same seed, the same id";
    EXPECT_NE(RandomUniqueId(4242), RandomUniqueId(4243));
}

TEST_F(ExportVstDialogTest, AModuleOfOneMidiInputAndTwoMonoOutputsIsAnInstrumentOnBothPages)
{
    module->SetName("Lead");
    bench.In(module, 138, 0, 0)->SetOutputType(0, ctMidi);
    bench.Out(module, 139, 0, 0)->SetInputType(0, ctMono);
    bench.Out(module, 139, 0, 1)->SetInputType(0, ctMono);
    ASSERT_TRUE(module->IsExportIoLayout());
    CExportVst dialog(*module);
    EXPECT_EQ(ControlOf(dialog.Controls(), 8910).text, "Instrument");
    EXPECT_STREQ(ControlOf(dialog.Controls(), 8909).text.GetString(), "Lead");
    EXPECT_EQ(ControlOf(dialog.Controls(), 8918).text.GetLength(), 4) << "a new random id";
    Apply(dialog, Kind::Tab, kExportVst3Page);
    EXPECT_EQ(ControlOf(dialog.Controls(), 9010).selection, 19);
    EXPECT_EQ(ControlOf(dialog.Controls(), 9010).text, "Instrument");
    EXPECT_FALSE(IsNullGuid(dialog.Records().vst3[0].classId)) << "a new class id";
    EXPECT_EQ(dialog.Records().vst3[0].classId, dialog.Records().vst3[1].classId);
}

TEST_F(ExportVstDialogTest, TheClassIdShowsWithoutBracesAndAnUnreadableTextIsTheZeroId)
{
    CExportVst dialog(*module);
    Apply(dialog, Kind::Tab, kExportVst3Page);
    const char* text = "0123ABCD-4567-89EF-0123-456789ABCDEF";
    EXPECT_EQ(Apply(dialog, Kind::Set, 9020, text), "");
    EXPECT_STREQ(ControlOf(dialog.Controls(), 9020).text.GetString(), text);
    EXPECT_EQ(dialog.Records().vst3[1].classId.Data1, 0x0123ABCDu) << "copied into the 64-bit record";
    Apply(dialog, Kind::Set, 9020, "not an id");
    EXPECT_TRUE(IsNullGuid(dialog.Records().vst3[0].classId));
    EXPECT_TRUE(IsNullGuid(dialog.Records().vst3[1].classId));
    Apply(dialog, Kind::Click, 8921);
    EXPECT_FALSE(IsNullGuid(dialog.Records().vst3[0].classId)) << "the new-id button";
}

TEST_F(ExportVstDialogTest, ACreateStoresTheRecordsForTheModuleAndASecondOpenShowsThem)
{
    {
        CExportVst dialog(*module);
        Apply(dialog, Kind::Tab, kExportVst3Page);
        Apply(dialog, Kind::Set, 9009, "Synth");
        Apply(dialog, Kind::Check, 9007, "", false);
        Apply(dialog, Kind::Check, 9008, "", true);
        Apply(dialog, Kind::Set, 9015, "/out/");
        ASSERT_EQ(Apply(dialog, Kind::Click, 9025), "");
    }
    EXPECT_TRUE(GetOptions().vst3ExportedLast);
    EXPECT_STREQ(GetOptions().vst3Export64.folder.GetString(), "/out");
    // The process-wide records change meanwhile; the module keeps its own.
    GetOptions().vst3Export64.folder = "/elsewhere";
    GetOptions().vst3ExportedLast = false;
    CExportVst again(*module);
    Apply(again, Kind::Tab, kExportVst3Page);
    EXPECT_STREQ(ControlOf(again.Controls(), 9009).text.GetString(), "Synth");
    EXPECT_STREQ(ControlOf(again.Controls(), 9015).text.GetString(), "/out");
    EXPECT_FALSE(ControlOf(again.Controls(), 9007).checked);

    CInstCustom* other = bench.MakeModule();
    CExportVst fresh(*other);
    Apply(fresh, Kind::Tab, kExportVst3Page);
    EXPECT_STREQ(ControlOf(fresh.Controls(), 9015).text.GetString(), "/elsewhere") << "another module: the settings'";
}
