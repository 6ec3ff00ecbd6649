#pragma once
// The menu of the menu tests: Cut, a separator, Copy (checked), Greyed, and More, which
// opens a submenu holding Deep.
#include "platform/window/CMenu.h"

constexpr UINT kCut = 101, kCopy = 102, kGreyed = 103, kDeep = 201;

inline void FillTestMenu(CMenu& menu, CMenu& sub)
{
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, kDeep, "Deep");
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCut, "Cut");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_CHECKED, kCopy, "Copy");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kGreyed, "Greyed");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&sub), "More");
}
