#pragma once
// What the schematic window and the editor's status bar send their frame for the frame's
// status texts: WM_NOTIFY with kStatusTextsNotify as wParam and this record's address as
// lParam, valid only during the call. The first text is short, the second longer.
#include "platform/mfc/CString.h"
#include "platform/window/WindowTypes.h"

inline constexpr WPARAM kStatusTextsNotify = 99999999;
inline constexpr UINT kStatusTextsCode = 1;

struct StatusTextsRecord {
    NMHDR header;
    CString title;
    CString hint;
};
