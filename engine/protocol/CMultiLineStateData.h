#pragma once
// The state of a multi-line code editor as a component keeps it and an undoable code
// change carries it: the text, the markers set on its lines and the first line shown.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <map>

class CMultiLineStateData {
public:
    CString text;
    std::map<int32_t, int32_t> markers; // line number to marker value, in line order
    int32_t firstVisibleLine = 0;
};
