// corvane_editor clicking the rows of option lists in the schematic: an index selector fed
// a list by a string box, and the settings component. What the saved container holds of
// each is compared byte for byte with records written by hand.
#include "EditorProgramSupport.h"

#include "EngineClasses.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstIndexSelector.h"
#include "components/logic/CInstXSettings.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "tools/editor/EditorDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

template <class T> void Put(std::vector<BYTE>& bytes, T value)
{
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

std::vector<BYTE> OwnRecord(CInst& component)
{
    CMemFile file;
    std::vector<BYTE> bytes;
    {
        CArchive ar(&file, CArchive::store);
        component.SaveBin(ar);
        ar.Close();
    }
    bytes.resize(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

template <class T> T* Find(CInstCustom& module)
{
    for (CInst* component : module.GetContents().GetComponents())
        if (auto* found = dynamic_cast<T*>(component))
            return found;
    return nullptr;
}

class EditorSelectors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
        const std::string example = folder / "example.cvx";
        ASSERT_EQ(RunIn(folder, CORVANE_EDITOR, {ExampleProducts().vst3, "--headless", "--save", example}).exit, 0);
        // The example with the two lists added at the shown module's corner.
        RegisterEngineClassesOnce();
        CSynth synth;
        EditorDocument document;
        document.Load(example, synth);
        CInstCustom* shown = synth.GetViewedModule();
        ASSERT_NE(shown, nullptr);
        zoom = shown->GetZoom();
        origin = shown->GetViewOffset();
        const auto at = [&](float dx, float dy) {
            return std::pair{int(std::floor(origin.X + dx)), int(std::floor(origin.Y + dy))};
        };
        const auto [lx, ly] = at(2, 24);
        auto* list = static_cast<CInstAllEdit*>(CreateInstByTypeId(88, &synth, shown, lx, ly));
        const auto [sx, sy] = at(16, 4);
        selector = {sx, sy};
        auto* index = CreateInstByTypeId(408, &synth, shown, sx, sy);
        const auto [tx, ty] = at(34, 4);
        settings = {tx, ty};
        auto* xsettings = CreateInstByTypeId(167, &synth, shown, tx, ty);
        ASSERT_TRUE(list && index && xsettings);
        list->SetEditText("red,green,blue");
        list->CommitEditText();
        for (CInst* component : {static_cast<CInst*>(list), index, xsettings})
            shown->GetContents().AddComponent(component);
        shown->AddLink(list, 0, index, 0);
        index->OnAttach();
        schematic = folder / "lists.cvx";
        document.Save(schematic);
    }
    // Pixels of a point in grid units of the shown module.
    std::string Pixel(std::pair<int, int> component, float dx, float dy) const
    {
        const int px = int((float(component.first) + dx - origin.X) * zoom);
        const int py = int((float(component.second) + dy - origin.Y) * zoom);
        return std::to_string(px) + "," + std::to_string(py);
    }

    ScratchFolder folder{"corvane-editor-selectors"};
    std::string schematic;
    float zoom = 0;
    Gdiplus::PointF origin;
    std::pair<int, int> selector, settings;
};

} // namespace

TEST_F(EditorSelectors, ClickedRowsOfAnIndexSelectorAndTheSettingsAreSavedAsChosen)
{
    // Row i of a list spans 2.2 + 2i to 3.8 + 2i below its top.
    const std::string script = "click " + Pixel(selector, 3, 5) + "\n" + // green
                               "click " + Pixel(selector, 3, 7) + "\n" + // blue
                               "click " + Pixel(settings, 3, 5) + "\n";  // the sample rate
    WriteText(folder / "script.txt", script);
    const std::string saved = folder / "saved.cvx";
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {schematic, "--headless", "--script", folder / "script.txt", "--save", saved});
    ASSERT_EQ(o.exit, 0) << o.err;

    CSynth synth;
    EditorDocument document;
    document.Load(saved, synth);
    CInstCustom* shown = synth.GetViewedModule();
    ASSERT_NE(shown, nullptr);
    auto* index = Find<CInstIndexSelector>(*shown);
    auto* xsettings = Find<CInstXSettings>(*shown);
    ASSERT_TRUE(index && xsettings);
    // Width and height as the constructor sizes them, the chosen row, then for the index
    // selector its properties flag and no relink.
    std::vector<BYTE> indexRecord;
    Put(indexRecord, 12.0f), Put(indexRecord, 8.0f), Put(indexRecord, INT(2));
    indexRecord.insert(indexRecord.end(), {0, 0});
    std::vector<BYTE> settingsRecord;
    Put(settingsRecord, 12.0f), Put(settingsRecord, 8.0f), Put(settingsRecord, INT(1));
    EXPECT_EQ(OwnRecord(*index), indexRecord);
    EXPECT_EQ(OwnRecord(*xsettings), settingsRecord);
    EXPECT_EQ(index->R2L_GetString(1, 1), CString("blue"));
}
