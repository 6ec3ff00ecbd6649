#pragma once
// What an edit component hands the schematic window when its typing ends: WM_NOTIFY with
// wParam kEditCommitNotify and this record, valid only during the call. The window makes
// one undoable step of the two texts when they differ, moves on with Tab and lets a click
// that ended the edit act on the schematic too.
#include "platform/mfc/CString.h"
#include "platform/window/WindowTypes.h"

class CInst;

constexpr UINT_PTR kEditCommitNotify = 100;
constexpr UINT kEditCommitCode = 1;

struct EditNotifyRecord {
    NMHDR header{0, kEditCommitNotify, kEditCommitCode};
    CInst* component = nullptr;
    CString oldText;
    CString newText;
    bool tab = false;          // ended by Tab (Shift picks the previous edit)
    bool clickThrough = false; // ended by a click outside the edit
};

// What a multi-line edit hands the schematic window when its code editor ends: WM_NOTIFY
// with wParam kCodeCommitNotify and this record, valid only during the call (the window
// copies what it keeps). The window makes one undoable code change when the states differ.
class CMultiLineStateData;

constexpr UINT_PTR kCodeCommitNotify = 101;

struct CodeNotifyRecord {
    NMHDR header{0, kCodeCommitNotify, kEditCommitCode};
    CInst* component = nullptr;
    BYTE flag = 1;
    const CMultiLineStateData* oldState = nullptr;
    const CMultiLineStateData* newState = nullptr;
};
