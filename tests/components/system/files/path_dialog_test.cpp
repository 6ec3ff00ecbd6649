// The file and folder dialog components with a test chooser: the filter, default
// extension and initial folder they ask with, what a confirmed or cancelled choice
// applies and fires with and without a view window, inputs that do not open a dialog,
// removal while open, and the path not being stored.
#include "components/system/files/CInstFileDialog.h"
#include "components/system/files/CInstFolderDialog.h"
#include "components/system/files/PathStateData.h"
#include "platform/win/UiLock.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/StateChangeLog.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Both ids need a catalogue row before a component is made from them; DialogRig's constructor
// defines the two.
constexpr int kFileDialogId = 103, kFolderDialogId = 1193;
// The initial folder sits at a different input on each component, so the folder test feeds it
// through these two indices.
constexpr int kFileFolderInput = 4, kFolderFolderInput = 2;

// Flattens the filters so that a whole list compares as one string: descriptions and patterns
// alternate, each closed by a bar. A filter Audio with *.wav followed by one named *.mid with
// *.mid gives "Audio|*.wav|*.mid|*.mid|", and an empty list gives "".
std::string FilterText(const std::vector<FileFilter>& filters)
{
    std::string text;
    for (const FileFilter& filter : filters)
        text += std::string(filter.description.GetString()) + "|" + filter.patterns.GetString() + "|";
    return text;
}

// Two turns of the UI side: the trigger's request, then the dialog it posts.
void RunUiSide()
{
    UiLockGuard ui;
    UiThread::RunOneDrain();
    UiThread::RunOneDrain();
}

// Both dialog components on one bench, with a chooser that answers in place of the real dialogs.
// The probes hold a pointer to the fired list in here, so a rig has to stay where it is while they
// can still fire.
struct DialogRig {
    DialogRig()
    {
        // Inputs in order: show, filter text, open (1) or save (0), title, initial folder, file
        // name, default extension. Outputs: the path, confirmed, cancelled.
        bench.Bench().Catalogue().Define(kFileDialogId,
                                         {ctTrigger, ctString, ctInt, ctString, ctString, ctString, ctString},
                                         {ctString, ctTrigger, ctTrigger});
        // Show is input 0 and the initial folder input 2; the outputs are in the same order as the
        // file dialog's.
        bench.Bench().Catalogue().Define(kFolderDialogId, {ctTrigger, ctString, ctString},
                                         {ctString, ctTrigger, ctTrigger});
        // Relative folders resolve against the folder of this path, so "Samples" is asked for as
        // "/set/Samples/".
        bench.Synth().SetSchematicPath("/set/song.fsm");
        file = bench.Make<CInstFileDialog>(kFileDialogId);
        folder = bench.Make<CInstFolderDialog>(kFolderDialogId);
    }
    // Probes on the three outputs, each noting itself in order.
    std::vector<CProbeInst*> ProbeOutputs(CInst* dialog)
    {
        std::vector<CProbeInst*> probes;
        for (int output : {0, 1, 2}) {
            probes.push_back(bench.Probe(dialog, output));
            // All three probes append to one shared list; their own trigger lists could not tell
            // which output fired before another.
            probes.back()->order = &fired;
        }
        return probes;
    }
    // Which outputs fired, in order.
    std::vector<int> FiredOutputs(const std::vector<CProbeInst*>& probes) const
    {
        std::vector<int> outputs;
        // Turns each noted probe back into its output index. Probes 0 and 1 firing in that order
        // give {0, 1}, a probe that fired twice appears twice, and one that is not in the given
        // list is left out.
        for (CProbeInst* probe : fired)
            for (int k = 0; k < int(probes.size()); ++k)
                if (probes[k] == probe)
                    outputs.push_back(k);
        return outputs;
    }
    // Input 0 only asks for the dialog, so the UI side has to run before the chooser sees a
    // request. When this returns, the chooser has answered and the outputs have fired.
    void Show(CInst* dialog)
    {
        bench.Trigger(dialog, 0);
        RunUiSide();
    }

    WaveBench bench;
    StateChangeLog window;
    DialogChooser chooser;
    CInstFileDialog* file = nullptr;
    CInstFolderDialog* folder = nullptr;
    // Grows over the whole life of the rig; a test that looks at a second dialog alone clears it
    // first.
    std::vector<CProbeInst*> fired;
};

} // namespace

// Parts are read as pairs of description and patterns, and a bare or dotted extension gains its
// star: wav and .wav both become *.wav. A part that is itself a pattern where a description is due
// serves as both, as .mid does. A description left without patterns is dropped, and when no filter
// results the list falls back to all files.
TEST(FileDialogFilter, BuildsDescriptionsAndPatternsFromTheFilterText)
{
    struct Case {
        const char* filterText;
        const char* filter;
    } cases[] = {
        {"", "All files (*.*)|*.*|"},
        {"Audio|wav|.mid", "Audio|*.wav|*.mid|*.mid|"},
        {"Sets|*.txt;*.csv", "Sets|*.txt;*.csv|"},
        {"Text|txt", "Text|*.txt|"},
        {" Audio | .wav ", "Audio|*.wav|"},
        {"*.wav|Text|txt|Dropped", "*.wav|*.wav|Text|*.txt|"},
        {"Audio|wav|", "Audio|*.wav|"},
        {"Audio", "All files (*.*)|*.*|"},
        {"Audio||Text|txt", "All files (*.*)|*.*|"},
        {"Text|txt|Audio", "Text|*.txt|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filterText);
        EXPECT_EQ(FilterText(BuildFileFilters(CString(c.filterText))), c.filter);
    }
}

// A given extension wins over the filters and loses what precedes its letters: "|?.wav" gives wav.
// Without one, the filters are searched in order for a pattern with a usable extension; "*.*" and
// "*." have none, so the search goes on to the next filter.
TEST(FileDialogFilter, TheDefaultExtensionIsGivenOrThatOfTheFirstFilterWithOne)
{
    struct Case {
        const char* filterText;
        const char* given;
        const char* extension;
    } cases[] = {
        {"Text|txt", "", "txt"},
        {"Sets|*.txt;*.csv", "", "txt"},
        {"", ".wav", "wav"},
        {"", "*.wav", "wav"},
        {"", "|?.wav", "wav"},
        {"Text|txt", "mid", "mid"},
        {"", "", ""},
        {"*.*|Audio|wav", "", "wav"},
        {"Odd|*.|Text|txt", "", "txt"},
        {"Sets| *.a ;*.csv", "", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filterText) + " / " + c.given);
        EXPECT_EQ(DefaultExtension(BuildFileFilters(CString(c.filterText)), CString(c.given)), c.extension);
    }
}

// Unlinked inputs have defaults of their own. The default name is "filename." followed by the
// default extension, which is empty here and leaves the bare dot.
TEST(PathDialogs, WithNothingLinkedButTheTriggerTheDefaultsAreAsked)
{
    DialogRig rig;
    rig.Show(rig.file);
    ASSERT_EQ(rig.chooser.files.size(), 1u);
    const FileRequest& asked = rig.chooser.files[0];
    EXPECT_FALSE(asked.save) << "open when input 2 is unlinked";
    EXPECT_EQ(asked.title, "Choose File");
    EXPECT_EQ(FilterText(asked.filters), "All files (*.*)|*.*|");
    EXPECT_EQ(asked.fileName, "filename.");
    EXPECT_EQ(asked.folder, "");
    EXPECT_EQ(asked.defaultExtension, "");

    rig.Show(rig.folder);
    ASSERT_EQ(rig.chooser.folders.size(), 1u);
    EXPECT_EQ(rig.chooser.folders[0].title, "Choose Folder");
    EXPECT_EQ(rig.chooser.folders[0].folder, "");
}

// An unlinked input differs from a linked empty one: with no name linked, "filename." plus the
// extension is asked, while a linked "" stays "". The extension input outranks the filter, so
// "Text|txt" with ".wav" suggests filename.wav.
TEST(PathDialogs, TheFileRequestTakesItsInputs)
{
    struct Case {
        const char* filter;
        std::optional<int> open;
        std::optional<const char*> name;
        const char* extension;
        bool save;
        const char* fileName;
        const char* defaultExtension;
    } cases[] = {
        {"Text|txt", std::nullopt, std::nullopt, "", false, "filename.txt", "txt"},
        {"Text|txt", 0, std::nullopt, ".wav", true, "filename.wav", "wav"},
        {"Text|txt", 1, "take.txt", "", false, "take.txt", "txt"},
        {"", 0, "", "", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        DialogRig rig;
        // The value is written after the link is made, and the dialog reads it when it is
        // triggered.
        rig.bench.Feed(rig.file, 1, ctString)->stringValue = c.filter;
        if (c.open)
            rig.bench.Feed(rig.file, 2, ctInt)->intValue = *c.open;
        rig.bench.Feed(rig.file, 3, ctString)->stringValue = "Save the take";
        if (c.name)
            rig.bench.Feed(rig.file, 5, ctString)->stringValue = *c.name;
        rig.bench.Feed(rig.file, 6, ctString)->stringValue = c.extension;
        rig.Show(rig.file);
        ASSERT_EQ(rig.chooser.files.size(), 1u);
        const FileRequest& asked = rig.chooser.files[0];
        EXPECT_EQ(asked.save, c.save);
        EXPECT_EQ(asked.title, "Save the take");
        EXPECT_EQ(asked.fileName, c.fileName);
        EXPECT_EQ(asked.defaultExtension, c.defaultExtension);
    }
}

// A linked folder is made absolute, has its ".." steps resolved and ends in a slash:
// "Samples/Kicks/.." becomes "/set/Samples/". A linked empty text means the schematic's own
// folder, while an unlinked input asks for no folder at all.
TEST(PathDialogs, TheInitialFolderIsTakenFromTheBaseFolder)
{
    struct Case {
        std::optional<const char*> folder; // nothing: unlinked
        const char* asked;
    } cases[] = {
        {"Samples", "/set/Samples/"},
        {"Samples/Kicks/..", "/set/Samples/"},
        {"", "/set/"},
        {"/abs/dir", "/abs/dir/"},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.value_or("(unlinked)"));
        DialogRig rig;
        if (c.folder) {
            rig.bench.Feed(rig.file, kFileFolderInput, ctString)->stringValue = *c.folder;
            rig.bench.Feed(rig.folder, kFolderFolderInput, ctString)->stringValue = *c.folder;
        }
        rig.Show(rig.file);
        rig.Show(rig.folder);
        ASSERT_EQ(rig.chooser.files.size(), 1u);
        ASSERT_EQ(rig.chooser.folders.size(), 1u);
        EXPECT_EQ(rig.chooser.files[0].folder, c.asked);
        EXPECT_EQ(rig.chooser.folders[0].folder, c.asked);
    }
}

// Either way the path output fires before the confirm output, so whatever reacts to the
// confirmation can already pull the new path.
TEST(PathDialogs, AConfirmedPathIsAppliedThenConfirmedWithAndWithoutAWindow)
{
    for (const bool withWindow : {false, true}) {
        for (const int typeId : {kFileDialogId, kFolderDialogId}) {
            SCOPED_TRACE(testing::Message() << typeId << (withWindow ? " with a window" : " without"));
            DialogRig rig;
            int windowStandIn = 0;
            // The address of an int serves only as a non-null view and must not be read through;
            // the rig's StateChangeLog counts the changes that go by way of a window.
            rig.bench.Synth().SetView(withWindow ? reinterpret_cast<CSchematicWnd*>(&windowStandIn) : nullptr);
            CInstPathDialog* dialog = typeId == kFileDialogId ? static_cast<CInstPathDialog*>(rig.file) : rig.folder;
            const std::vector<CProbeInst*> probes = rig.ProbeOutputs(dialog);
            rig.chooser.path = CString("/chosen/take.wav");
            rig.bench.Trigger(dialog, 0);
            EXPECT_TRUE(rig.FiredOutputs(probes).empty()) << "the trigger returns before the dialog";
            RunUiSide();
            EXPECT_EQ(rig.FiredOutputs(probes), (std::vector<int>{0, 1}));
            // Each output fires under an id of its own, the path's the lower one; a shared id
            // would fail here.
            EXPECT_LT(probes[0]->triggers[0].id, probes[1]->triggers[0].id) << "fresh call ids";
            EXPECT_EQ(dialog->GetPath(), "/chosen/take.wav");
            EXPECT_EQ(dialog->GetOutputConnector(0)->R2L_GetString(rig.bench.NewId()), "/chosen/take.wav");
            EXPECT_EQ(rig.window.recorded, withWindow ? 1 : 0);
            rig.bench.Synth().SetView(nullptr);
        }
    }
}

TEST(PathDialogs, ACancelFiresOutputTwoAndKeepsThePath)
{
    DialogRig rig;
    const std::vector<CProbeInst*> probes = rig.ProbeOutputs(rig.file);
    rig.chooser.path = CString("/first.txt");
    rig.Show(rig.file);
    // Drops outputs 0 and 1 of the first, confirmed dialog, leaving what the cancel fires.
    rig.fired.clear();
    // A chooser without a path answers as if the user had cancelled.
    rig.chooser.path.reset();
    rig.Show(rig.file);
    EXPECT_EQ(rig.FiredOutputs(probes), std::vector<int>{2});
    EXPECT_EQ(rig.file->GetPath(), "/first.txt");
}

// Covers every input but the first, by trigger on both components and by a new link on input 1.
TEST(PathDialogs, OnlyTheShowInputOpensAndLinkingOpensNothing)
{
    DialogRig rig;
    for (int16_t input = 0; input < 7; ++input)
        EXPECT_FALSE(rig.file->WantsValueOnLink(input)) << input;
    for (int16_t input = 0; input < 3; ++input)
        EXPECT_FALSE(rig.folder->WantsValueOnLink(input)) << input;
    for (int input = 1; input < 7; ++input)
        rig.bench.Trigger(rig.file, input);
    for (int input = 1; input < 3; ++input)
        rig.bench.Trigger(rig.folder, input);
    rig.bench.Feed(rig.file, 1, ctString);
    rig.bench.Feed(rig.folder, 1, ctString);
    // A dialog opens only on the UI side, so without these turns the empty request lists would
    // prove nothing.
    RunUiSide();
    EXPECT_TRUE(rig.chooser.files.empty());
    EXPECT_TRUE(rig.chooser.folders.empty());
}

// A record of the other kind changes no path and fires nothing. One of its own kind sets the path
// and fires output 0 alone: the confirm output belongs to the dialog, not to the record.
TEST(PathDialogs, RecordsApplyOnlyToTheirOwnKindAndGetDataHoldsThePath)
{
    DialogRig rig;
    const std::vector<CProbeInst*> probes = rig.ProbeOutputs(rig.file);
    CFolderDialogStateData folderRecord(CString("/a/folder"));
    rig.file->SetData(&folderRecord);
    EXPECT_EQ(rig.file->GetPath(), "");
    EXPECT_TRUE(rig.fired.empty());
    CFileDialogStateData fileRecord(CString("/a/file.txt"));
    rig.file->SetData(&fileRecord);
    EXPECT_EQ(rig.FiredOutputs(probes), std::vector<int>{0});
    // The caller owns the record that GetData returns.
    const std::unique_ptr<CStateData> held(rig.file->GetData());
    const auto* copy = dynamic_cast<const CFileDialogStateData*>(held.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPath(), "/a/file.txt");
}

TEST(PathDialogs, ATriggerWhileADialogIsOpenIsIgnored)
{
    DialogRig rig;
    const std::vector<CProbeInst*> probes = rig.ProbeOutputs(rig.file);
    rig.chooser.path = CString("/once");
    // Runs inside the chooser while the first dialog is still unanswered, so the nested Show
    // drains the UI queue in the middle of it. The open flag has to be set before the chooser is
    // called and cleared once it has answered.
    rig.chooser.meanwhile = [&] {
        EXPECT_TRUE(rig.file->IsDialogOpen());
        rig.Show(rig.file); // what the modal dialog lets through
    };
    rig.Show(rig.file);
    EXPECT_EQ(rig.chooser.files.size(), 1u);
    EXPECT_EQ(rig.FiredOutputs(probes), (std::vector<int>{0, 1}));
    EXPECT_FALSE(rig.file->IsDialogOpen());
}

TEST(PathDialogs, RemovedWhileOpenTheAnswerReachesNoOne)
{
    DialogRig rig;
    rig.ProbeOutputs(rig.folder);
    rig.chooser.path = CString("/late");
    // Removal comes before the chooser's answer, so "/late" is returned to a component that has
    // already left. The object itself still exists, and the checks below read it.
    rig.chooser.meanwhile = [&] { rig.folder->OnRemove(); };
    rig.Show(rig.folder);
    // Two more turns give anything posted after the removal its chance to arrive.
    RunUiSide();
    EXPECT_EQ(rig.chooser.folders.size(), 1u);
    EXPECT_EQ(rig.folder->GetPath(), "");
    EXPECT_TRUE(rig.fired.empty());
    EXPECT_FALSE(rig.folder->IsDialogOpen());
}

TEST(PathDialogs, ThePathIsNotStoredSoItIsEmptyAfterLoading)
{
    DialogRig rig;
    rig.chooser.path = CString("/chosen.txt");
    rig.Show(rig.file);
    ASSERT_EQ(rig.file->GetPath(), "/chosen.txt");
    const std::vector<BYTE> body = WaveBench::SaveBody(rig.file);
    // A fresh component has no path of its own, so one found after loading could only have come
    // from the stored bytes.
    auto* loaded = rig.bench.Make<CInstFileDialog>(kFileDialogId);
    WaveBench::LoadBody(loaded, body, 157);
    EXPECT_EQ(loaded->GetPath(), "");
    EXPECT_EQ(loaded->GetOutputConnector(0)->R2L_GetString(rig.bench.NewId()), "");
}
