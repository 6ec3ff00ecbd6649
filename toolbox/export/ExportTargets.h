#pragma once
// Before a build replaces a product: a target nobody holds is asked about
// (AskOverwriteFile); one that cannot be replaced (its folder not writable, a read-only
// file system, another process holding an exclusive lock on it) is named in a message
// and refused. A VST 3 bundle is judged by the libraries inside it.
#include "platform/mfc/CString.h"

class CInstCustom;

// True for an empty path and for a target that does not exist yet.
bool ConfirmExeExportTarget(CInstCustom* module, const CString& path);
bool ConfirmVstExportTarget(CInstCustom* module, const CString& path);
