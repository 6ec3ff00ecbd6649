#pragma once
// The export-time driver notice: before a module is exported, every family of vendor
// libraries that one of its components needs (CInst::GetRequiredLibraryMask) is
// announced once, in ascending bit order within a component, unless the user ticked
// "do not show again" for it earlier; those choices are the "Hide DLL Warning" setting.
class CInstCustom;

struct DriverNoticeRow {
    int bit;
    int templateId;
    const char* text;
    const char* link;
};

// The notice of a template id, or null.
const DriverNoticeRow* FindDriverNotice(int templateId);

// The recursive walk: shows the notices of the module's components whose bits are in
// neither mask, adds every bit it handled to pending and every one the user hid to hide.
void ShowDriverNotices(CInstCustom* module, int& pending, int& hide);

// CInstCustom::CheckDriverDlls: the walk between reading and storing the setting; true
// when the resulting shown-or-hidden mask is above zero.
bool CheckDriverDllsOf(CInstCustom* module);

// Makes CInstCustom::CheckDriverDlls run CheckDriverDllsOf.
void InstallDriverNotices();
