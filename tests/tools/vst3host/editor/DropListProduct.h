#pragma once
// A stereo pass-through product whose front panel holds a drop list: a click anywhere on
// the panel opens it at (2, 2) of the view, and its index over 4 feeds the product's one
// parameter, "Index". The entries: A, B, C, D, then More, a submenu holding E.
#include "EditorPicture.h"

#include "components/gui/controls/CInstAllEdit.h"
#include "platform/window/CPopupMenuWnd.h"

#include <string>

namespace host_test {

constexpr int kDropListGrid = 8; // editor pixels a grid unit
constexpr POINT kDropListCorner{2 * kDropListGrid, 2 * kDropListGrid}; // where the menu opens
// Far from where the menu opens: the opening click's release lands on no item.
constexpr const char* kOpenDropList = "click 200,80\n";

// The centre of the menu's item, in editor pixels, as a script point.
inline std::string DropListItem(int index)
{
    const int y = kDropListCorner.y + CPopupMenuWnd::kBorder + index * CPopupMenuWnd::kItemHeight +
                  CPopupMenuWnd::kItemHeight / 2;
    return std::to_string(kDropListCorner.x + 30) + "," + std::to_string(y);
}

inline CInst* AddEditWithText(StereoProduct& product, int type, const char* text, int y)
{
    auto* edit = static_cast<CInstAllEdit*>(product.Make(product.root, type, 5, y));
    edit->SetEditText(text);
    edit->CommitEditText();
    return edit;
}

inline void BuildDropListProduct(StereoProduct& product)
{
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    CInst* area = product.Make(root, 420, 10, 30);
    CInst* mouseArea = product.Make(root, 65, 15, 30);
    CInst* press = product.Make(root, 89, 20, 30);
    CInst* list = product.Make(root, 237, 25, 30);
    CInst* divide = product.Make(root, 66, 30, 30); // Float / Float
    root->AddLink(panel, 0, area, 0);
    root->AddLink(panel, 0, mouseArea, 0);
    root->AddLink(area, 0, mouseArea, 1);
    root->AddLink(mouseArea, 0, press, 0);
    root->AddLink(press, 2, list, 4);
    root->AddLink(panel, 0, list, 0);
    root->AddLink(AddEditWithText(product, 11, "2", 40), 0, list, 1);
    root->AddLink(AddEditWithText(product, 11, "2", 44), 0, list, 2);
    root->AddLink(AddEditWithText(product, 88, "A,B,C,D,More,<<,E,>>", 48), 0, list, 3);
    root->AddLink(list, 1, divide, 0);
    root->AddLink(AddEditWithText(product, 11, "4", 52), 0, divide, 1);
    AddFollowingParameter(product, divide, "Index");
}

// Every "perform edit" line of a host's log.
inline std::vector<std::string> PerformEdits(const std::string& log)
{
    std::vector<std::string> edits;
    for (size_t at = log.find("perform edit "); at != std::string::npos; at = log.find("perform edit ", at + 1))
        edits.push_back(log.substr(at, log.find('\n', at) - at));
    return edits;
}

} // namespace host_test
