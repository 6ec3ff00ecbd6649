// The toolbox's lists without its windows: what the folder scan lists, the component
// types it offers, the recent list and recent.dat, favourites and their commands,
// inserting through the schematic window, and adding modules of the schematic.
#include "base/COptions.h"
#include "base/StringUtils.h"
#include "engine/handle/CInstHandle.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/lists/ToolboxListFiles.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

namespace {

// Keeps order and duplicates, so a comparison with an expected list checks the position of every
// item and not just its presence.
std::vector<CString> Names(const std::vector<CGOToolboxItem*>& items)
{
    std::vector<CString> names;
    for (const CGOToolboxItem* item : items)
        names.push_back(item->GetName());
    return names;
}

// Seven files go in and four come out. The text file is passed over by its extension, Gone by its
// folder and Cut because it does not read, while Future is listed although it is marked as a bad
// file.
TEST(ToolboxLists, TheScanListsEveryModuleFileThatReadsButTheDeletedOnes)
{
    ToolboxBench bench;
    DebugLines log;
    const std::string modules = bench.ModulesFolder();
    ToolboxBench::WriteModuleFile(modules + "/System/Mono Readout.hom", "Mono Readout");
    ToolboxBench::WriteModuleFile(modules + "/Filters/Sub/Ladder.hom", "Ladder");
    ToolboxBench::WriteModuleFile(modules + "/Filters/readme.txt", "Not a module");
    ToolboxBench::WriteModuleFile(modules + "/Deleted Modules/Gone.hom", "Gone");
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Mine.hom", "Mine");
    // Cut and Future differ in how they fail: the one opening with 157 breaks off after its name
    // and two integers and is dropped with a log line, the one opening with 158 stays in the list
    // as a bad file.
    ModuleFileBytes().I16(157).Str("Cut").I32(0).I32(4).WriteTo(modules + "/Filters/Cut.hom");
    ModuleFileBytes().I16(158).Str("Future").WriteTo(modules + "/Filters/Future.hom");

    bench.toolbox->ScanModuleFolders();
    // Path order: Filters/Future, Filters/Sub/Ladder, System/..., then the user's.
    EXPECT_EQ(Names(bench.toolbox->GetAllItems()),
              (std::vector<CString>{"Future", "Ladder", "Mono Readout", "Mine"}));
    EXPECT_TRUE(bench.toolbox->GetAllItems()[0]->GetEntry()->IsBadFile());
    for (const CGOToolboxItem* item : bench.toolbox->GetAllItems())
        EXPECT_EQ(item->GetEntry()->GetLoadedModule(), nullptr); // header only
    // One line for Cut alone: skipping the text file and the deleted module, or listing a bad
    // file, logs nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/Filters/Cut.hom"), std::string::npos) << log.lines[0];
}

TEST(ToolboxLists, FindItemByNameLooksOnlyInTheSystemGroup)
{
    ToolboxBench bench;
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Mono Readout.hom", "Mono Readout");
    ToolboxBench::WriteModuleFile(bench.ModulesFolder() + "/Meters/Mono Readout.hom", "Mono Readout");
    bench.DefineType(700, {"Mono Readout", "Mono Readout", {}, ""});
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->AddComponentTypes();
    // Three items bear the name here, one in the user's folder, one in Meters and one a component
    // type, so a lookup that went by name alone would return one of them.
    EXPECT_EQ(bench.toolbox->FindItemByName("Mono Readout"), nullptr);

    ToolboxBench::WriteModuleFile(bench.ModulesFolder() + "/System/Readouts/Mono Readout.hom", "Mono Readout");
    ToolboxBench fresh;
    ToolboxBench::WriteModuleFile(fresh.UserFolder() + "/Mono Readout.hom", "Mono Readout");
    ToolboxBench::WriteModuleFile(fresh.ModulesFolder() + "/System/Readouts/Mono Readout.hom", "Mono Readout");
    fresh.toolbox->ScanModuleFolders();
    // The user's file of the same name is listed as well, so the path has to be checked: a name
    // comparison could not tell which of the two was found.
    CGOToolboxItem* found = fresh.toolbox->FindItemByName("Mono Readout");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->GetEntry()->GetPath().Find("/System/"), -1);
    EXPECT_EQ(fresh.toolbox->FindItemByName("mono readout"), nullptr); // exact names only
}

TEST(ToolboxLists, TheOfferedTypesFollowTheirFlagsAndTheRunMode)
{
    struct FlagCase {
        DWORD flags;
        bool inEditor;
        bool inHostModes;
    };
    // Each row is tried in both modes. 0x40 and 0x81 are the rows that tell the modes apart: the
    // first is offered only in mode 4, the second only in mode 0.
    const std::vector<FlagCase> cases = {
        {0x01, true, true}, {0x20, true, true}, {0x40, false, true},
        {0x81, true, false}, {0x00, false, false}, {0x10, false, false},
    };
    for (int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        // Declared before the bench so that the mode is in force while the bench is built and the
        // types are added, and is given up only after the bench is destroyed.
        ScopedRunMode runMode(mode);
        ToolboxBench bench;
        // The type id carries the row, 800 plus the index, so a failed check can be traced to its
        // flags and the ids below can be picked by row.
        for (size_t i = 0; i < cases.size(); ++i)
            bench.DefineType(int(800 + i), {"T", "T", {}, ""}, cases[i].flags);
        bench.toolbox->AddComponentTypes();
        for (size_t i = 0; i < cases.size(); ++i) {
            const bool offered = mode == 4 ? cases[i].inHostModes : cases[i].inEditor;
            EXPECT_EQ(bench.toolbox->FindItemIndexByType(int(800 + i)) >= 0, offered) << std::hex << cases[i].flags;
        }
        // The selection view offers the same types.
        CInst* experimental = bench.Make(801);
        // 801 is the row with 0x20, offered in both modes, and 802 the row with 0x40. Mode 4
        // therefore shows both instances and mode 0 only the first.
        CInst* hostOnly = bench.Make(802);
        bench.toolbox->SetSelectionItems({CInstHandle(experimental), CInstHandle(hostOnly)});
        EXPECT_EQ(bench.toolbox->GetSelectionItems().size(), mode == 4 ? 2u : 1u);
    }
}

// The option rules while it is below a hundred (3 gives 3, 20 gives 20), and the fixed limit takes
// over above it (250 gives 100). The 120 items exceed each of these limits, so every case really
// cuts the list.
TEST(ToolboxLists, TheRecentListKeepsAtMostTheOptionAndAtMostAHundred)
{
    for (const auto& [option, kept] : std::vector<std::pair<int, size_t>>{{250, 100}, {3, 3}, {20, 20}}) {
        SCOPED_TRACE(option);
        ToolboxBench bench;
        // Set before any item is added, because the list is cut as items enter it.
        GetOptions().recentToolboxItems = option;
        std::vector<CGOToolboxItem*> items;
        for (int i = 0; i < 120; ++i)
            items.push_back(bench.AddModuleItem(FormatString("M%d", i)));
        // One save for the lot: every write of recent.dat is synced to disk.
        bench.toolbox->AddToRecent(items);
        // Held by reference, so the checks after the next insertion see the changed list without
        // asking for it again.
        const std::vector<CGOToolboxItem*>& recent = bench.toolbox->GetRecentItems();
        ASSERT_EQ(recent.size(), kept);
        EXPECT_EQ(recent.front(), items.front()); // in the given order
        EXPECT_EQ(recent.back(), items[kept - 1]);
        // The last item, M119, lies beyond every limit and is not in the list yet. It enters at
        // the front and pushes out the last one: with a limit of 3, M0 M1 M2 becomes M119 M0 M1,
        // whose last item is items[kept - 2].
        bench.toolbox->InsertItem(items.back(), 1);
        ASSERT_EQ(recent.size(), kept);
        EXPECT_EQ(recent.front(), items.back());
        EXPECT_EQ(recent.back(), kept > 1 ? items[kept - 2] : items.back());
    }
}

TEST(ToolboxLists, AnItemInsertedAgainMovesToTheFrontOnce)
{
    ToolboxBench bench;
    CGOToolboxItem* a = bench.AddModuleItem("A");
    CGOToolboxItem* b = bench.AddModuleItem("B");
    CGOToolboxItem* c = bench.AddModuleItem("C");
    // The list grows as A, then B A, then C B A. The second insertion of A takes out its old place
    // before putting it in front, which leaves A C B and no duplicate.
    for (CGOToolboxItem* item : {a, b, c, a})
        bench.toolbox->InsertItem(item, 1);
    EXPECT_EQ(bench.toolbox->GetRecentItems(), (std::vector<CGOToolboxItem*>{a, c, b}));
    bench.toolbox->InsertItem(b, 3); // three copies are one recent item
    EXPECT_EQ(bench.toolbox->GetRecentItems(), (std::vector<CGOToolboxItem*>{b, a, c}));
}

// The window's answer is a limit: -1 sets none, 0 refuses, and a positive number caps the count. A
// count below one is raised to one, so -4 copies without a limit insert one, while 5 copies
// against a limit of 2 insert two.
TEST(ToolboxLists, InsertingAsksTheWindowHowManyCopiesItTakes)
{
    struct InsertCase {
        int limit;
        int count;
        size_t inserted; // 0: the window is not asked to insert
    };
    const std::vector<InsertCase> cases = {
        {-1, 3, 3}, {-1, 0, 1}, {-1, -4, 1}, {2, 5, 2}, {4, 1, 1}, {0, 3, 0},
    };
    for (const InsertCase& c : cases) {
        // A bench for each case, since both the recorded insertions and the recent list would
        // otherwise carry over and spoil the checks for emptiness.
        ToolboxBench bench;
        CGOToolboxItem* item = bench.AddModuleItem("A");
        bench.target.insertCount = c.limit;
        bench.toolbox->InsertItem(item, c.count);
        if (c.inserted == 0) {
            EXPECT_TRUE(bench.target.inserted.empty());
            // A refused insertion must not count as a use of the item, so the recent list stays
            // empty too.
            EXPECT_TRUE(bench.toolbox->GetRecentItems().empty());
            EXPECT_FALSE(bench.toolbox->CanInsert(item));
            continue;
        }
        // All copies reach the window in a single call, as one list that repeats the item, rather
        // than in one call a copy.
        ASSERT_EQ(bench.target.inserted.size(), 1u) << c.limit << " " << c.count;
        EXPECT_EQ(bench.target.inserted[0], std::vector<CGOToolboxItem*>(c.inserted, item));
        EXPECT_TRUE(bench.toolbox->CanInsert(item));
    }
    // With no window attached, insertion does nothing and leaves no trace in the recent list, the
    // same outcome as a limit of 0.
    ToolboxBench detached;
    CGOToolboxItem* item = detached.AddModuleItem("A");
    detached.toolbox->AttachSchematic(nullptr);
    detached.toolbox->InsertItem(item, 1);
    EXPECT_TRUE(detached.toolbox->GetRecentItems().empty());
    EXPECT_FALSE(detached.toolbox->CanInsert(item));
}

TEST(ToolboxLists, MenuCommandsInsertAFavouriteOrARecentItemByIndex)
{
    ToolboxBench bench;
    std::vector<CGOToolboxItem*> items;
    for (const char* name : {"A", "B", "C", "D", "E"})
        items.push_back(bench.AddModuleItem(name));
    // B is left out on purpose: the favourites are then A, C, D, E, and favourite index 2 means D,
    // whereas index 2 among all items would be C.
    for (size_t i : {0u, 2u, 3u, 4u})
        items[i]->SetFavourite(true);
    EXPECT_TRUE(bench.toolbox->RunItemCommand(CToolbox::kFavouriteCommandBase + 2));
    ASSERT_EQ(bench.target.inserted.size(), 1u);
    EXPECT_EQ(bench.target.inserted[0], std::vector<CGOToolboxItem*>{items[3]}); // the third favourite, once
    // An index without an item still belongs to the favourite commands, so the call reports the
    // command as handled and inserts nothing. Index 4 is the first one past four favourites.
    EXPECT_TRUE(bench.toolbox->RunItemCommand(CToolbox::kFavouriteCommandBase + 4)); // past the end
    // Only D has been inserted so far, so the recent list has one entry and index 1 is past its
    // end. The number of insertions stays at one.
    EXPECT_TRUE(bench.toolbox->RunItemCommand(CToolbox::kRecentCommandBase + 1));
    EXPECT_EQ(bench.target.inserted.size(), 1u);
    EXPECT_TRUE(bench.toolbox->RunItemCommand(CToolbox::kRecentCommandBase + 0));
    ASSERT_EQ(bench.target.inserted.size(), 2u);
    EXPECT_EQ(bench.target.inserted[1], std::vector<CGOToolboxItem*>{items[3]});
    // A number outside the command ranges returns false, which lets a caller tell it from a
    // handled command that had nothing to insert.
    EXPECT_FALSE(bench.toolbox->RunItemCommand(CToolbox::kFavouriteCommandBase + 100));
}

// recent.dat from the same toolbox read back and written again is the same file; a record
// whose stored index is stale still finds its item by path (ignoring case) or type.
TEST(ToolboxLists, RecentDatRoundTripsAndMatchesByKey)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/One.hom", "One");
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Two.hom", "Two");
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->AddComponentTypes();
    const std::vector<CGOToolboxItem*> all = bench.toolbox->GetAllItems();
    ASSERT_EQ(all.size(), 3u);
    // The modules come first in path order and the type after them, so this inserts Two, Adder,
    // One. Each goes to the front, and the list reads One, Adder, Two.
    for (CGOToolboxItem* item : {all[1], all[2], all[0]})
        bench.toolbox->InsertItem(item, 1);
    std::vector<uint8_t> saved;
    // No save is called for: each insertion has already written recent.dat.
    ASSERT_TRUE(ReadFileBytes(CToolbox::GetRecentListPath(), saved));
    EXPECT_EQ(ReadRecentFile(saved).records.size(), 3u);

    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Aaa.hom", "Aaa"); // moves every index
    CToolbox reread(&bench.catalogue, CString(bench.ModulesFolder().c_str()));
    reread.ScanModuleFolders();
    reread.AddComponentTypes();
    // Loading comes after the scan and the types, because a record is matched against the items
    // the toolbox holds at that moment. Aaa now sorts ahead of One, so One has moved from index 0
    // to 1 and only its path still identifies it.
    reread.LoadRecentList();
    EXPECT_EQ(Names(reread.GetRecentItems()), (std::vector<CString>{"One", "Adder", "Two"}));

    // Same items, same order: the file written again is the one read.
    CToolbox same(&bench.catalogue, CString(bench.ModulesFolder().c_str()));
    // Taken away before this toolbox scans, so that every item is back at the index it had when
    // the file was saved. The records hold indexes, and with Aaa present the bytes would differ.
    std::filesystem::remove(bench.UserFolder() + "/Aaa.hom");
    same.ScanModuleFolders();
    same.AddComponentTypes();
    same.LoadRecentList();
    ASSERT_TRUE(same.SaveRecentList());
    std::vector<uint8_t> again;
    ASSERT_TRUE(ReadFileBytes(CToolbox::GetRecentListPath(), again));
    EXPECT_EQ(again, saved);

    // A stored path in other letter case and with a wrong index.
    std::vector<RecentRecord> records = {{7, RecentRecord::kModule, CString((bench.UserFolder() + "/TWO.HOM").c_str()), 0}};
    ASSERT_TRUE(ReplaceFileBytes(CToolbox::GetRecentListPath(), WriteRecentFile(records)));
    // Loading replaces the list instead of adding to it: the three items from the earlier load are
    // gone and only the one record's item remains.
    same.LoadRecentList();
    EXPECT_EQ(Names(same.GetRecentItems()), std::vector<CString>{"Two"});
}

// Two kinds of trouble are kept apart. A record that cannot be read ends the reading, since the
// start of the next one is unknown; a record that reads well but matches no item is passed over
// and those after it still count.
TEST(ToolboxLists, ADamagedRecentDatCountsTheRecordsBeforeTheFirstThatDoesNotRead)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/One.hom", "One");
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->AddComponentTypes();
    const std::string one = bench.UserFolder() + "/One.hom";
    // Makes a new builder on each call, so that a case can append its own tail. It holds two
    // records, each an index, a kind and a key: index 0, kind 0 with the path of One, then index
    // 1, kind 1 with type 700. The end mark is left out.
    const auto good = [&] { return ModuleFileBytes().I16(157).I32(0).I32(0).Str(one).I32(1).I32(1).I32(700); };
    struct DamageCase {
        const char* what;
        ModuleFileBytes bytes;
        std::vector<CString> recent;
    };
    // In the short string case the length byte promises 40 characters and three follow, so only
    // the Adder record before it counts. Types 1200, -3 and 701 are whole records without an item,
    // and the 700 behind them is still found. A missing end mark costs no record.
    const std::vector<DamageCase> cases = {
        {"unknown kind", good().I32(2).I32(5).I32(0).I32(-1), {"One", "Adder"}},
        {"short string", ModuleFileBytes().I16(157).I32(1).I32(1).I32(700).I32(0).I32(0).U8(40).Raw("abc", 3), {"Adder"}},
        {"no end mark", good(), {"One", "Adder"}},
        {"types outside the catalogue",
         ModuleFileBytes().I16(157).I32(0).I32(1).I32(1200).I32(0).I32(1).I32(-3).I32(0).I32(1).I32(701).I32(1).I32(1).I32(700).I32(-1),
         {"Adder"}},
        {"a path that is no entry", ModuleFileBytes().I16(157).I32(0).I32(0).Str("/elsewhere/One.hom").I32(1).I32(1).I32(700).I32(-1), {"Adder"}},
        {"empty", ModuleFileBytes(), {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the limit of one line applies to each damaged file and not
        // to all of them together.
        DebugLines log;
        c.bytes.WriteTo(CToolbox::GetRecentListPath().GetString());
        // The same toolbox loads every case, which also shows that nothing from the case before
        // survives in the list.
        bench.toolbox->LoadRecentList();
        EXPECT_EQ(Names(bench.toolbox->GetRecentItems()), c.recent);
        EXPECT_LE(log.lines.size(), 1u);
        std::vector<uint8_t> unchanged;
        ReadFileBytes(CToolbox::GetRecentListPath(), unchanged);
        EXPECT_EQ(unchanged, c.bytes.bytes); // read, never mended on reading
    }
    // The next write replaces the file with what the list holds.
    bench.toolbox->InsertItem(bench.toolbox->GetAllItems()[0], 1);
    std::vector<uint8_t> written;
    ASSERT_TRUE(ReadFileBytes(CToolbox::GetRecentListPath(), written));
    const ListFileContents<RecentRecord> contents = ReadRecentFile(written);
    EXPECT_TRUE(contents.complete);
    EXPECT_EQ(contents.records.size(), 1u);
}

// Three components, one of them a module: one item named as the module, each component
// holding the UI thread a quarter of a second of the process clock.
TEST(ToolboxLists, AddingASelectionMakesAnItemPerModuleAndResetsTheFilterButTheTags)
{
    ToolboxBench bench;
    VirtualSleepClock clock;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    CInstCustom* module = bench.MakeModule();
    module->SetName("Chorus");
    CInst* first = bench.Make(700);
    CInst* second = bench.Make(700);
    // A reference to the toolbox's own filter: the values set here steer the call below, and the
    // checks afterwards see what that call reset.
    CToolboxFilter& filter = bench.toolbox->GetFilter();
    filter.m_tags = {"fx", "mod"};
    filter.m_searchText = "cho";
    filter.m_connectorTypes = {3};
    filter.m_kindMask = 2;

    bench.toolbox->AddModulesFromSelection({CInstHandle(first), CInstHandle(module), CInstHandle(second)});
    // Three components at 250'000 each. The two adders take their share of the time although they
    // produce no item.
    EXPECT_GE(clock.now, 750'000u);
    ASSERT_EQ(bench.toolbox->GetAllItems().size(), 1u);
    CGOToolboxItem* item = bench.toolbox->GetAllItems()[0];
    EXPECT_EQ(item->GetName(), "Chorus");
    // The new item takes on the tags the filter has set. Those stay in the filter while the other
    // conditions are cleared, so the item just added passes the filter instead of being hidden by
    // the old search.
    EXPECT_EQ(item->GetTags(), (std::vector<CString>{"fx", "mod"}));
    EXPECT_EQ(filter.m_tags, (std::vector<CString>{"fx", "mod"}));
    EXPECT_TRUE(filter.m_searchText.IsEmpty());
    EXPECT_TRUE(filter.m_connectorTypes.empty());
    EXPECT_EQ(filter.m_kindMask, 0);
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), item);
    EXPECT_EQ(item->GetEntry()->GetPath(), CString((bench.UserFolder() + "/Chorus.hom").c_str()));
    EXPECT_TRUE(std::filesystem::exists(bench.UserFolder() + "/Chorus.hom"));
    // The tag files are written as part of adding, with no separate save.
    EXPECT_TRUE(std::filesystem::exists(bench.DataFolder() + "/Tags/fx.tag"));
    EXPECT_FALSE(item->GetEntry()->HasBrokenBody());

    // An unnamed module gets a name; a second one of that name a file of its own.
    CInstCustom* unnamed = bench.MakeModule();
    CInstCustom* again = bench.MakeModule();
    bench.toolbox->AddModulesFromSelection({CInstHandle(unnamed), CInstHandle(again)});
    EXPECT_EQ(Names(bench.toolbox->GetAllItems()), (std::vector<CString>{"Chorus", "New Module", "New Module"}));
    // Two items may share a name but not a path; with one path the second module would overwrite
    // the file of the first.
    EXPECT_NE(bench.toolbox->GetAllItems()[1]->GetEntry()->GetPath(),
              bench.toolbox->GetAllItems()[2]->GetEntry()->GetPath());
}

TEST(ToolboxLists, ClearingTheSelectionViewTakesItsItemsOutOfTheRecentList)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    CGOToolboxItem* kept = bench.AddModuleItem("Kept");
    CInstCustom* module = bench.MakeModule();
    bench.toolbox->SetSelectionItems({CInstHandle(module), CInstHandle(bench.Make(700))});
    ASSERT_EQ(bench.toolbox->GetSelectionItems().size(), 2u);
    // The recent list now mixes an item of the selection view with one made outside it, so
    // clearing has to tell them apart and not just empty the list.
    bench.toolbox->InsertItem(bench.toolbox->GetSelectionItems()[0], 1);
    bench.toolbox->InsertItem(kept, 1);
    bench.toolbox->ApplyFilter();
    EXPECT_EQ(bench.toolbox->GetShownItems().size(), 2u); // the selection view
    bench.toolbox->ClearSelectionItems();
    // The recent list holds plain pointers, so an item that leaves the selection view has to leave
    // this list as well. Kept stays.
    EXPECT_EQ(bench.toolbox->GetRecentItems(), std::vector<CGOToolboxItem*>{kept});
    EXPECT_TRUE(bench.toolbox->GetShownItems().empty());
    EXPECT_TRUE(bench.toolbox->GetSelectionItems().empty());
}

} // namespace

namespace {

// What the watcher reports, handed to the toolbox path by path.
TEST(ToolboxLists, AReportedModuleFileIsAddedReadAgainOrRemoved)
{
    ToolboxBench bench;
    const std::string path = bench.UserFolder() + "/Watched.hom";
    const CString stored(path.c_str());
    // A report for a path with no file and no item is harmless: nothing is added.
    bench.toolbox->ModuleFileChanged(stored);
    EXPECT_TRUE(bench.toolbox->GetAllItems().empty()); // nothing there yet

    ToolboxBench::WriteModuleFile(path, "Watched");
    bench.toolbox->ModuleFileChanged(stored);
    ASSERT_EQ(Names(bench.toolbox->GetAllItems()), std::vector<CString>{"Watched"});
    CGOToolboxItem* item = bench.toolbox->GetAllItems()[0];
    bench.toolbox->InsertItem(item, 1);

    // Changed: the same item, read again.
    ToolboxBench::WriteModuleFile(path, "Renamed");
    bench.toolbox->ModuleFileChanged(stored);
    // Compared by pointer: the item is read again in place, which is why its entry in the recent
    // list stays valid under the new name.
    ASSERT_EQ(bench.toolbox->GetAllItems(), std::vector<CGOToolboxItem*>{item});
    EXPECT_EQ(item->GetName(), "Renamed");
    EXPECT_EQ(bench.toolbox->GetRecentItems(), std::vector<CGOToolboxItem*>{item});

    // Damaged, then mended: gone, then back as a new item.
    DebugLines log;
    // The file exists but breaks off after its name, so reading fails. The item is then removed
    // from the full list and the recent list alike, and the failure logs one line.
    ModuleFileBytes().I16(157).Str("Cut").I32(9).WriteTo(path);
    bench.toolbox->ModuleFileChanged(stored);
    EXPECT_TRUE(bench.toolbox->GetAllItems().empty());
    EXPECT_TRUE(bench.toolbox->GetRecentItems().empty());
    EXPECT_EQ(log.lines.size(), 1u);
    // As in the scan, a file opening with 158 is listed as a bad file, not refused.
    ModuleFileBytes().I16(158).Str("Future").WriteTo(path);
    bench.toolbox->ModuleFileChanged(stored);
    ASSERT_EQ(bench.toolbox->GetAllItems().size(), 1u);
    EXPECT_TRUE(bench.toolbox->GetAllItems()[0]->GetEntry()->IsBadFile());
    ToolboxBench::WriteModuleFile(path, "Back");
    bench.toolbox->ModuleFileChanged(stored);
    ASSERT_EQ(Names(bench.toolbox->GetAllItems()), std::vector<CString>{"Back"});

    // Removed; other files are not the toolbox's.
    std::filesystem::remove(path);
    // The report says nothing about what happened to the file; that it is gone is found by
    // looking, and the item goes with it.
    bench.toolbox->ModuleFileChanged(stored);
    EXPECT_TRUE(bench.toolbox->GetAllItems().empty());
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/notes.txt", "Text");
    bench.toolbox->ModuleFileChanged(CString((bench.UserFolder() + "/notes.txt").c_str()));
    EXPECT_TRUE(bench.toolbox->GetAllItems().empty());
}

// The watcher reports paths with backslashes and reports reads too: the file the scan
// listed keeps its one item, and a report without a change of the file reads nothing.
TEST(ToolboxLists, AWatchedPathInEitherFormFindsTheScannedItemAndAReadChangesNothing)
{
    ToolboxBench bench;
    const std::string path = bench.UserFolder() + "/Sub/Listed.hom";
    ToolboxBench::WriteModuleFile(path, "Listed");
    ToolboxBench::WriteModuleFile(bench.ModulesFolder() + "/Deleted Modules/Gone.hom", "Gone");
    bench.toolbox->ScanModuleFolders();
    ASSERT_EQ(Names(bench.toolbox->GetAllItems()), std::vector<CString>{"Listed"});
    CGOToolboxItem* item = bench.toolbox->GetAllItems()[0];
    // Only the part below the user's folder is spelled with backslashes, while the scan stored its
    // path with slashes. Without bringing both to one form the lookup would miss, and the report
    // would add a second item for the same file.
    std::string reported = bench.UserFolder() + "\\Sub\\Listed.hom";

    // A marker that exists only in memory: had the report caused the file to be read, the name
    // would have gone back to Listed.
    item->GetEntry()->SetName("Kept");
    EXPECT_FALSE(bench.toolbox->ModuleFileChanged(CString(reported.c_str()))) << "only read since the scan";
    EXPECT_EQ(item->GetName(), "Kept");

    // The new name has six letters like the old one, so the change does not show in the length of
    // the name.
    ToolboxBench::WriteModuleFile(path, "Edited");
    EXPECT_TRUE(bench.toolbox->ModuleFileChanged(CString(reported.c_str())));
    ASSERT_EQ(bench.toolbox->GetAllItems(), std::vector<CGOToolboxItem*>{item}) << "no second item";
    EXPECT_EQ(item->GetName(), "Edited");

    // The file was written above, so the refusal comes from its folder and not from a missing
    // file. Watched paths have to obey the same exclusion as the scan, with backslashes too.
    const std::string deleted = bench.ModulesFolder() + "\\Deleted Modules\\Gone.hom";
    EXPECT_FALSE(bench.toolbox->ModuleFileChanged(CString(deleted.c_str())));
    EXPECT_EQ(Names(bench.toolbox->GetAllItems()), std::vector<CString>{"Edited"}) << "deleted modules are not listed";
}

} // namespace

namespace {

// The schematic window's side of the toolbox: attaching told to the window, the menus'
// names in their lists' order, a type's item selected, module files read for the window.
TEST(ToolboxLists, TheWindowsSideAttachesNamesSelectsAndReads)
{
    ToolboxBench bench;
    EXPECT_EQ(bench.target.attached, bench.toolbox.get());
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/One.hom", "One");
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->AddComponentTypes();
    const std::vector<CGOToolboxItem*> all = bench.toolbox->GetAllItems();
    ASSERT_EQ(all.size(), 2u);
    all[0]->SetFavourite(true);
    for (CGOToolboxItem* item : {all[0], all[1]})
        bench.toolbox->InsertItem(item, 1);
    // All[1] was inserted last and so comes first. The names must follow the order of the lists,
    // because the menu commands pick an item by its index.
    EXPECT_EQ(bench.toolbox->GetRecentNames(), (std::vector<CString>{all[1]->GetName(), all[0]->GetName()}));
    EXPECT_EQ(bench.toolbox->GetFavouriteNames(), std::vector<CString>{all[0]->GetName()});

    bench.toolbox->SelectItemOfType(700);
    ASSERT_NE(bench.toolbox->GetSelectedItem(), nullptr);
    EXPECT_EQ(bench.toolbox->GetSelectedItem()->GetComponentTypeId(), 700);
    bench.toolbox->SelectItemOfType(701);
    EXPECT_EQ(bench.toolbox->GetSelectedItem()->GetComponentTypeId(), 700) << "an unlisted type changes nothing";

    ModuleBench engine;
    CModule saved("Two", engine.MakeModule());
    const std::string two = bench.UserFolder() + "/Two.hom";
    // Saved after the scan, so Two is not among the listed items: reading for the window goes by
    // the path alone.
    ASSERT_TRUE(saved.Save(two.c_str()));
    // The file of One holds no module body, unlike the one CModule saves, so even a listed module
    // gives null here. A caller has to expect null for an existing file as well as for a missing
    // one.
    for (const std::string& name : {std::string("/One.hom"), std::string("/None.hom")})
        EXPECT_EQ(bench.toolbox->ReadModuleFile((bench.UserFolder() + name).c_str()), nullptr)
            << name << ": no body, or no file";
    EXPECT_NE(bench.toolbox->ReadModuleFile(two.c_str()), nullptr);

    // Detaching is told to the window too, so it does not keep a pointer to a toolbox that has let
    // go of it.
    bench.toolbox->AttachSchematic(nullptr);
    EXPECT_EQ(bench.target.attached, nullptr);
}

} // namespace
