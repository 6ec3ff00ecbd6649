/*
 * Keeps the state behind the executable export dialog and turns user events into edits of two
 * settings records. The constructor fills the records, Controls rebuilds the control list from
 * them on every call, and Apply checks an event against that fresh list before it changes
 * anything. An empty string from Apply means the event was taken; other text says why it was
 * refused. Edits stay in the records until OK, which trims the folders, writes both records out
 * through Store and marks the dialog accepted.
 */
#include "toolbox/export/CExportExecutableDlg.h"

#include "base/Files.h"
#include "base/Folders.h"
#include "components/logic/CInstVstPluginInfo.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "toolbox/export/CExportVst.h"

#include <utility>

namespace {

constexpr int kPluginInfoType = 607;
constexpr int kTitle = 8719;
// In this and the other two-element id arrays, index 0 belongs to the 32-bit record and index 1 to
// the 64-bit one, matching m_records. Swapping the ids in a pair would make its controls edit the
// wrong record.
constexpr std::array<int, 2> kBuild{8707, 8708};
constexpr std::array<int, 2> kFolder{8715, 8716};
constexpr std::array<int, 2> kChooseFolder{8717, 8718};
constexpr std::array<int, 2> kChooseIcon{8711, 8712};
constexpr std::array<int, 2> kDefaultIcon{8713, 8714};
constexpr std::array<int, 2> kIconPreview{8709, 8710};
constexpr const char* kFolderTitle = "Please select a folder and press 'OK'.";

// The boxes that edit one field of both records.
struct BothBox {
    int id;
    bool ExeExportSettings::*field;
};
// Controls and ApplyCheck both walk this table, so a new row is at once shown and editable. Its id
// must differ from the dialog's other ids, because RefusalFor judges an event by the first control
// that carries the id.
constexpr BothBox kBothBoxes[] = {
    {8723, &ExeExportSettings::launchOnCompletion}, {8720, &ExeExportSettings::fullScreen},
    {8726, &ExeExportSettings::deviceMenu},         {8722, &ExeExportSettings::contextMenu},
    {8728, &ExeExportSettings::startAudio},         {8721, &ExeExportSettings::escapeQuits},
    {8729, &ExeExportSettings::loadingScreen},      {8724, &ExeExportSettings::packer},
    {8725, &ExeExportSettings::embedDlls},          {8727, &ExeExportSettings::wavetableFiles},
};

CString Decimal(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

FormControl Control(int id, FormControl::Kind kind, const CString& text, bool enabled = true)
{
    FormControl c;
    c.id = id;
    c.kind = kind;
    c.text = text;
    c.enabled = enabled;
    return c;
}

FormControl Box(int id, bool checked, bool enabled = true)
{
    FormControl c = Control(id, FormControl::Kind::Check, CString(), enabled);
    c.checked = checked;
    return c;
}

// The icon a record shows: its own, or the default one without.
CString IconOf(const ExeExportSettings& record)
{
    return record.iconPath.IsEmpty() ? GetDefaultIconPath() : record.iconPath;
}

// Why the event cannot reach its control as the dialog stands; empty when it can.
CString RefusalFor(const std::vector<FormControl>& controls, const FormEvent& event)
{
    using Kind = FormControl::Kind;
    for (const FormControl& c : controls) {
        if (c.id != event.id)
            continue;
        if (!c.enabled)
            return "the control " + Decimal(c.id) + " is disabled";
        // Set needs an edit, Check a box, and what remains a button. A Text control such as the
        // icon path matches none of them, so it refuses every event.
        const Kind wanted = event.kind == FormEvent::Kind::Set     ? Kind::Edit
                            : event.kind == FormEvent::Kind::Check ? Kind::Check
                                                                   : Kind::Button;
        if (c.kind != wanted)
            return "the control " + Decimal(c.id) + " cannot take that change";
        return CString();
    }
    return "the dialog has no control " + Decimal(event.id);
}

} // namespace

CExportExecutableDlg::CExportExecutableDlg(CInstCustom& module) : m_module(module)
{
    const COptions& options = GetOptions();
    m_records = {options.exeExport32, options.exeExport64};
    CSynth* synth = module.GetSynth();
    // Without an engine the pointer is null and the module is treated as having no stored records.
    // Stored records replace the process-wide ones whole, so the module's own defaults below are
    // skipped for them.
    if (const CSynth::ExeExportPair* stored = synth ? synth->FindExeExportSettings(&module) : nullptr) {
        m_records = {stored->first, stored->second};
    } else {
        // The name is settled by the last non-empty source: process-wide settings, then the
        // module's name, then the plug-in information component. With "Synth1" as the module's
        // name and "Lead" in the component, both records end up as "Lead".
        for (ExeExportSettings& r : m_records)
            if (!module.GetName().IsEmpty())
                r.name = module.GetName();
        if (auto* info = dynamic_cast<CInstVstPluginInfo*>(module.FindInstanceByType(kPluginInfoType))) {
            for (ExeExportSettings& r : m_records)
                if (!info->GetStringInput1().IsEmpty())
                    r.name = info->GetStringInput1();
            if (!info->GetStringInput11().IsEmpty())
                m_records[0].folder = m_records[1].folder = info->GetStringInput11();
        }
    }
    // Each record keeps the icon it shows.
    for (ExeExportSettings& r : m_records)
        r.iconPath = IconOf(r);
}

bool CExportExecutableDlg::CanAccept() const
{
    // With no build box ticked the loop skips both records and the answer is false. A record that
    // is not ticked may lack a name or folder without blocking OK.
    bool any = false;
    for (const ExeExportSettings& r : m_records) {
        if (!r.exportTarget)
            continue;
        any = true;
        if (r.name.IsEmpty() || r.folder.IsEmpty())
            return false;
    }
    return any;
}

std::vector<FormControl> CExportExecutableDlg::Controls() const
{
    using Kind = FormControl::Kind;
    // Title and shared boxes are read from record A alone. Should stored records differ, B keeps
    // its own value until the user edits that control, which then overwrites both.
    std::vector<FormControl> controls{Control(kTitle, Kind::Edit, m_records[0].name)};
    for (size_t i = 0; i < 2; ++i) {
        const ExeExportSettings& r = m_records[i];
        const bool on = r.exportTarget;
        controls.push_back(Box(kBuild[i], on));
        controls.push_back(Control(kFolder[i], Kind::Edit, r.folder, on));
        controls.push_back(Control(kChooseFolder[i], Kind::Button, "...", on));
        controls.push_back(Control(kChooseIcon[i], Kind::Button, "Icon...", on));
        controls.push_back(Control(kDefaultIcon[i], Kind::Button, "Default", on));
        controls.push_back(Control(kIconPreview[i], Kind::Text, r.iconPath));
    }
    for (const BothBox& box : kBothBoxes)
        controls.push_back(Box(box.id, m_records[0].*box.field));
    controls.push_back(Control(IDOK, Kind::Button, "OK", CanAccept()));
    return controls;
}

CString CExportExecutableDlg::Apply(const FormEvent& event)
{
    // A page event has to be answered before the lookup below, since its id names a page and not a
    // control.
    if (event.kind == FormEvent::Kind::Tab)
        return "the dialog has no page " + Decimal(event.id);
    // This check also guards OK: its button is disabled while CanAccept is false, so ApplyClick
    // can store without testing again.
    if (const CString refused = RefusalFor(Controls(), event); !refused.IsEmpty())
        return refused;
    if (event.kind == FormEvent::Kind::Check)
        return ApplyCheck(event.id, event.on);
    if (event.kind == FormEvent::Kind::Click)
        return ApplyClick(event.id);
    if (event.id == kTitle) {
        m_records[0].name = m_records[1].name = event.text;
        return CString();
    }
    for (size_t i = 0; i < 2; ++i)
        if (event.id == kFolder[i])
            m_records[i].folder = TrimFolder(event.text); // leaving the edit
    return CString();
}

CString CExportExecutableDlg::ApplyCheck(int id, bool on)
{
    for (size_t i = 0; i < 2; ++i)
        if (id == kBuild[i])
            m_records[i].exportTarget = on;
    for (const BothBox& box : kBothBoxes)
        if (id == box.id)
            m_records[0].*box.field = m_records[1].*box.field = on;
    return CString();
}

CString CExportExecutableDlg::ApplyClick(int id)
{
    if (id == IDOK) {
        // A folder picked through the dialog service, or loaded from settings, has not been
        // trimmed yet; only typed ones have.
        for (ExeExportSettings& r : m_records)
            r.folder = TrimFolder(r.folder);
        Store();
        m_accepted = true;
        return CString();
    }
    for (size_t i = 0; i < 2; ++i) {
        ExeExportSettings& r = m_records[i];
        if (id == kChooseFolder[i]) {
            FolderRequest request;
            request.title = kFolderTitle;
            request.folder = r.folder;
            // No value from the dialog service leaves the folder as it was.
            if (const std::optional<CString> chosen = GetDialogHandler().ChooseFolder(request))
                r.folder = *chosen;
        } else if (id == kChooseIcon[i]) {
            ChooseIcon(r);
        } else if (id == kDefaultIcon[i]) {
            r.iconPath = GetDefaultIconPath();
        }
    }
    return CString();
}

void CExportExecutableDlg::ChooseIcon(ExeExportSettings& record)
{
    FileRequest request;
    request.title = "Select an icon for your application";
    request.fileName = "myicon.ico";
    request.defaultExtension = "ico";
    request.filters = {FileFilter{"Icon Files (*.ico)", "*.ico"}};
    const std::optional<CString> chosen = GetDialogHandler().ChooseFile(request);
    // The chosen path must name an existing file; otherwise the record silently keeps its former
    // icon.
    if (chosen && FileExists(*chosen))
        record.iconPath = *chosen;
}

void CExportExecutableDlg::Store()
{
    // The engine's copy is keyed by the module and is what the constructor looks up first next
    // time. Without an engine only the process-wide settings are written, which then serve as the
    // starting point for modules that have no records of their own.
    if (CSynth* synth = m_module.GetSynth())
        synth->SetExeExportSettings(&m_module, {m_records[0], m_records[1]});
    COptions& options = GetOptions();
    options.exeExport32 = m_records[0];
    options.exeExport64 = m_records[1];
    options.Save();
}
