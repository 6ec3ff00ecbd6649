#pragma once
// The list a schematic or module file keeps at its head (the goals of a lesson file): one
// text per entry, "name,kind" and for kind 1 ",seconds" behind it, in file order.
#include "platform/mfc/CString.h"

#include <vector>

// Zipped or plain. Empty when the file is missing, cannot be read, is older than the list
// (version 136; versions above 5000 count less 5000) or ends inside it. Never throws.
std::vector<CString> ReadFileHeaderList(const CString& path) noexcept;
