#pragma once
// A product's front panel holding a popup list over a small area, and the row height the
// list measures, for the host tests of both formats.
#include "EditorPicture.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/window/CInstGuiPopupList.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "shell/presets/CInstPresetString.h"

#include <string>
#include <vector>

namespace host_test {

// The list's area is (2, 2, 10, 2) of the panel: pixels (16, 16) to (96, 32), which the
// list opens over as (16, 17) to (97, 31).
constexpr RECT kListRect{16, 17, 97, 31};

inline CInst* EditBox(StereoProduct& product, int typeId, const char* text, int x, int y)
{
    auto* box = static_cast<CInstAllEdit*>(product.Make(product.root, typeId, x, y));
    box->SetEditText(text);
    box->CommitEditText();
    return box;
}

// A panel with the list over its area, the entries given; the list's index sets the
// preset value "Value" (parameter 32768 in VST 3, 0 in VST 2).
inline void AddPopupList(StereoProduct& product, const std::string& entries)
{
    constexpr int kPopupList = 194, kArea = 54, kFloatBox = 11, kStringBox = 88;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* list = product.Make(root, kPopupList, 40, 10);
    CInst* area = product.Make(root, kArea, 30, 10);
    const char* corner[] = {"2", "2", "10", "2"};
    for (int i = 0; i < 4; ++i)
        root->AddLink(EditBox(product, kFloatBox, corner[i], 20, 10 + 3 * i), 0, area, i);
    root->AddLink(panel, 0, list, 0);
    root->AddLink(area, 0, list, 1);
    root->AddLink(EditBox(product, kStringBox, entries.c_str(), 20, 30), 0, list, 5);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 40));
    name->AdoptValues({"Value", {"Value"}});
    CInst* value = product.Make(root, 189, 40, 30);
    root->AddLink(name, 0, value, 2);
    root->AddLink(manager, 0, value, 0);
    root->AddLink(list, 2, value, 1);
}

// The row height the list measures for these entries, on a headless window layer of this
// process: the same fonts as the plug-in's.
inline int MeasuredRowHeight(const std::vector<CString>& entries)
{
    Gdiplus::StartGdiplusForProcess();
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    CWnd host;
    EXPECT_TRUE(host.CreateInForeign(backend.CreateForeign({0, 0, 400, 300}), WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}));
    CLMGuiPopupList list(nullptr);
    list.SetEntries(entries);
    EXPECT_TRUE(list.Show(&host, kListRect, "Arial", 0));
    const int height = list.GetRowHeight();
    list.Abandon();
    host.DestroyWindow();
    return height;
}

} // namespace host_test
