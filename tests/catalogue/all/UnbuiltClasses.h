#pragma once
// The classes that factory rows name but that this build does not have yet. A class
// leaves the list in the change that registers it; the tests fail while it is in both.
#include <array>

// clang-format off
inline constexpr std::array kUnbuiltClasses = {
    "CInstBitmapArray", "CInstBitmapArray2", "CInstBitmapCreate", "CInstBitmapFile",
    "CInstBitmapGetAt", "CInstBitmapResize", "CInstBitmapSH", "CInstBitmapSave",
    "CInstBitmapSize", "CInstBitmapToView",
    "CInstExeBackCol", "CInstExeZoom",
    "CInstGetPixel",
    "CInstGuiDropList", "CInstGuiEdit", "CInstGuiPopupList", "CInstIndexSelector",
    "CInstModuleGuiSupersed", "CInstMouseDropFiles", "CInstMsgBox",
    "CInstMultiLineEdit",
    "CInstViewWindow", "CInstXSettings",
};
// clang-format on
