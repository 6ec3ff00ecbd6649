#pragma once
// extractGoalData: the goals kept at the head of the module files under a folder, as a
// tree of Hashes that mirrors the folder tree. Interpreter thread only.
#include "platform/mfc/CString.h"

#include <ruby.h>

#include <vector>

// Reads the list at the head of one schematic or module file ("name,kind[,seconds]"
// texts; empty for a file that cannot be read). The file container is the shell's, which
// stands above us, so the deliverable installs its reader here; without one no file
// lists a goal.
using FileGoalsReader = std::vector<CString> (*)(const CString& path);
void SetFileGoalsReader(FileGoalsReader reader);

// {folder name => tree}: a folder with subfolders maps to the Hash of them, one without
// to {module file name => {goal name => seconds, or -1}}. A folder reached again through
// a link is listed once.
VALUE RubyGoalDataOf(const CString& folder);
