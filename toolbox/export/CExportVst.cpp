/*
 * Runs a two-page plug-in export dialog, one page for VST 2 and one for VST 3, each editing a
 * 32-bit and a 64-bit record. CExportVst loads the records, fills defaults when the module has
 * none stored, and passes each event to the current page after checking it against that page's
 * controls. The pages share their common controls through templates that find their ids in a
 * PageLayout chosen by record type. A page reports a press of Create through a flag, and the
 * dialog then notes the format and stores all four records. The functions for ids, class ids and
 * folders in the middle serve the pages, and TrimFolder also the executable export dialog.
 */
#include "toolbox/export/CExportVst.h"

#include "base/PluginSubCategories.h"
#include "base/StringUtils.h"
#include "components/logic/CInstVstPluginInfo.h"
#include "engine/modules/CInstCustom.h"
#include "toolbox/NameBasedGuid.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <type_traits>

namespace {

constexpr int kPluginInfoType = 607;
constexpr int kInstrumentCategory = 19;
constexpr const char* kFolderTitle = "Please select a folder and press 'OK'.";

// The controls both pages have, by the ids each page gives them.
struct PageLayout {
    int page;
    int name, vendor, type, version;
    // Index 0 is the 32-bit record's control and index 1 the 64-bit one's, the same order as the
    // record arrays.
    std::array<int, 2> folder, choose, build;
    int dlls, cache, create;
};
// The initialisers are positional, so they must follow the member order of PageLayout: page, name,
// vendor, type, version, the three pairs, then dlls, cache and create. A swapped pair of numbers
// still compiles but ties a control to the wrong field.
constexpr PageLayout kVst2Layout{kExportVst2Page, 8909, 8912, 8910, 8913, {8914, 8915}, {8916, 8917}, {8907, 8908},
                                 8921, 8920, 8922};
constexpr PageLayout kVst3Layout{kExportVst3Page, 9009, 9012, 9010, 9013, {9014, 9015}, {9016, 9017}, {9007, 9008},
                                 9023, 9022, 9025};

template <class Record>
constexpr const PageLayout& LayoutOf()
{
    // Any record type other than Vst2ExportSettings gets the VST 3 layout, so a third record type
    // would need its own branch here.
    if constexpr (std::is_same_v<Record, Vst2ExportSettings>)
        return kVst2Layout;
    else
        return kVst3Layout;
}

bool IsExcludedIdCharacter(int code)
{
    // Rules out space, exclamation mark, double quote, percent, ampersand and the two angle
    // brackets.
    return (code >= 32 && code <= 34) || code == 37 || code == 38 || code == 60 || code == 62;
}

CString Decimal(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

std::optional<int> ReadDecimal(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    int value = 0;
    const char* begin = trimmed.GetString();
    const char* end = begin + trimmed.GetLength();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must be one int. " 12 " gives 12 and "-3" gives -3, while "12a" stops
    // early, "+5" is not accepted by from_chars, and a number too large for int comes back as an
    // error; these give no value.
    if (trimmed.IsEmpty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

FormControl Control(int id, FormControl::Kind kind, int page, const CString& text = CString(), bool enabled = true)
{
    FormControl c;
    c.id = id;
    c.kind = kind;
    c.page = page;
    c.text = text;
    c.enabled = enabled;
    return c;
}

FormControl Check(int id, int page, bool checked)
{
    FormControl c = Control(id, FormControl::Kind::Check, page);
    c.checked = checked;
    return c;
}

FormControl Combo(int id, int page, std::vector<CString> choices, int selection)
{
    FormControl c = Control(id, FormControl::Kind::Combo, page);
    c.choices = std::move(choices);
    c.selection = selection;
    // An index outside the choices is kept as the selection but leaves the text empty, so a stale
    // stored type does not read past the list.
    if (selection >= 0 && size_t(selection) < c.choices.size())
        c.text = c.choices[size_t(selection)];
    return c;
}

// The combo's choice named by text, or by its index.
std::optional<int> ComboChoice(const FormControl& combo, const CString& text)
{
    // Text is tried before the index, so a choice that itself reads as a number wins over the
    // position of that number. On the VST 2 page both "Instrument" and "1" give 1, and "2" gives
    // nothing.
    for (size_t i = 0; i < combo.choices.size(); ++i)
        if (combo.choices[i] == text)
            return int(i);
    const std::optional<int> index = ReadDecimal(text);
    if (index && *index >= 0 && size_t(*index) < combo.choices.size())
        return index;
    return std::nullopt;
}

const char* KindName(FormControl::Kind kind)
{
    switch (kind) {
    case FormControl::Kind::Edit:
        return "an edit";
    case FormControl::Kind::Check:
        return "a box";
    case FormControl::Kind::Combo:
        return "a combo box";
    case FormControl::Kind::Text:
        return "a text";
    case FormControl::Kind::Button:
        break;
    }
    return "a button";
}

// Why the event cannot reach its control as the page stands; empty when it can.
CString RefusalFor(const std::vector<FormControl>& controls, const FormEvent& event, int page)
{
    for (const FormControl& c : controls) {
        if (c.id != event.id)
            continue;
        if (!c.enabled)
            return "the control " + Decimal(c.id) + " is disabled";
        // Unlike a box or a button, a Set event has two possible targets: an edit or a combo. A
        // combo's text is only matched to a choice later, in ApplyCommon.
        const bool fits = event.kind == FormEvent::Kind::Set
                              ? c.kind == FormControl::Kind::Edit || c.kind == FormControl::Kind::Combo
                          : event.kind == FormEvent::Kind::Check ? c.kind == FormControl::Kind::Check
                                                                 : c.kind == FormControl::Kind::Button;
        if (!fits)
            return "the control " + Decimal(c.id) + " is " + KindName(c.kind);
        return CString();
    }
    return "the page " + Decimal(page) + " has no control " + Decimal(event.id);
}

CInstVstPluginInfo* PluginInfoOf(CInstCustom& module)
{
    return dynamic_cast<CInstVstPluginInfo*>(module.FindInstanceByType(kPluginInfoType));
}

void SetIfNotEmpty(CString& field, const CString& text)
{
    // An empty source leaves the field alone, so a value taken earlier from the settings or the
    // module survives.
    if (!text.IsEmpty())
        field = text;
}

// The defaults both pages take alike from the plug-in information component.
template <class Record>
void FillInfoDefaults(Record& record, CInstVstPluginInfo& info)
{
    SetIfNotEmpty(record.name, info.GetStringInput1());
    SetIfNotEmpty(record.vendor, info.GetInput2Text());
    // A version text that is not a whole number keeps the record's present version.
    if (const std::optional<int> version = ReadDecimal(info.GetIntInputText3()))
        record.version = *version;
    SetIfNotEmpty(record.folder, info.GetStringInput11());
    // The two switches have no empty state, so the component's values always replace those from
    // the settings.
    record.embedDlls = info.GetBoolInput10();
    record.wavetableFiles = info.GetBoolInput9();
}

} // namespace

CString RandomUniqueId(unsigned seed)
{
    // The four characters are placeholders that give the string its length; SetAt overwrites each
    // of them below.
    CString id = "1234";
    // Equal seeds give equal ids with the same C library. This restarts the sequence of std::rand,
    // which other callers of it share.
    std::srand(seed);
    for (int i = 0; i < 4; ++i) {
        int code = 0;
        // The remainder 0 to 92 plus 32 gives codes 32 to 124. Seven of these 93 are excluded and
        // drawn again, leaving 86 possible characters for each place.
        do
            code = std::rand() % 93 + 32;
        while (IsExcludedIdCharacter(code));
        id.SetAt(i, char(code));
    }
    return id;
}

unsigned RandomUniqueIdSeed()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const auto milliseconds = unsigned(duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    const auto totalSeconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto second = unsigned(totalSeconds % 60);
    const auto minute = unsigned((totalSeconds / 60) % 60);
    // Seconds and milliseconds together stay below 60000, so they never run into the minutes'
    // part. At 34 minutes, 56 seconds and 789 milliseconds the seed is 56000 + 3400000 + 789 =
    // 3456789; the hour plays no part.
    return second * 1000 + minute * 100000 + milliseconds;
}

CString TrimFolder(const CString& folder)
{
    const int length = folder.GetLength();
    // One trailing separator is dropped, so "C:\Out\" becomes "C:\Out". A lone separator stays,
    // which means a folder that was not empty never becomes empty here and the CanCreate and
    // CanAccept tests still hold after trimming.
    if (length > 1 && (folder[length - 1] == '\\' || folder[length - 1] == '/'))
        return folder.Left(length - 1);
    return folder;
}

CString ClassIdText(const GUID& id)
{
    const CString text = GuidToString(id);
    // Drops the first and last character, the braces around the id, which ClassIdFromText puts
    // back before parsing.
    return text.Mid(1, text.GetLength() - 2);
}

GUID ClassIdFromText(const CString& text)
{
    GUID id{};
    StringToGuid("{" + text + "}", id);
    return id;
}

GUID NewClassId()
{
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    // Each call of the device yields an unsigned int, of which the low byte is kept.
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(device());
    // The upper half of byte 6 becomes 4 and the top two bits of byte 8 become 10 in binary, the
    // rest staying random: 0xAB turns into 0x4B in byte 6, and 0xFF into 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // random, version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    GUID id{};
    // The bytes are joined high byte first, independent of the machine's byte order, so 12 34 56
    // 78 in hex gives Data1 0x12345678. This puts byte 6, with the version, at the top of Data3.
    id.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    id.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    id.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = bytes[size_t(8 + i)];
    return id;
}

// ---- The pages' common controls ---------------------------------------------------------

template <class Record>
bool CExportVstPage<Record>::CanCreate() const
{
    // Only ticked records need a name and a folder, and at least one must be ticked. The result
    // enables the Create button and is tested again in ApplyCommon.
    bool any = false;
    for (const Record& r : m_records) {
        if (!r.exportTarget)
            continue;
        any = true;
        if (r.name.IsEmpty() || r.folder.IsEmpty())
            return false;
    }
    return any;
}

namespace {

template <class Record>
std::vector<FormControl> CommonControls(const Record (&records)[2], bool canCreate, std::vector<CString> types)
{
    const PageLayout& l = LayoutOf<Record>();
    using Kind = FormControl::Kind;
    // Shared fields are shown from record A; only the build box, folder and folder button are made
    // once per record.
    const Record& a = records[0];
    std::vector<FormControl> controls{
        Control(l.name, Kind::Edit, l.page, a.name),
        Control(l.vendor, Kind::Edit, l.page, a.vendor),
        Combo(l.type, l.page, std::move(types), a.exportType),
        Control(l.version, Kind::Edit, l.page, Decimal(a.version)),
    };
    for (size_t i = 0; i < 2; ++i) {
        controls.push_back(Check(l.build[i], l.page, records[i].exportTarget));
        // The folder and its button are enabled only while the record's build box is ticked, so
        // RefusalFor turns away changes to them otherwise.
        controls.push_back(Control(l.folder[i], Kind::Edit, l.page, records[i].folder, records[i].exportTarget));
        controls.push_back(Control(l.choose[i], Kind::Button, l.page, "...", records[i].exportTarget));
    }
    controls.push_back(Check(l.dlls, l.page, a.embedDlls));
    controls.push_back(Check(l.cache, l.page, a.wavetableFiles));
    controls.push_back(Control(l.create, Kind::Button, l.page, "Create", canCreate));
    return controls;
}

// An edit marked "both": record A takes the value, record B a copy.
template <class Record, class Field>
void SetBoth(Record (&records)[2], Field Record::*field, const Field& value)
{
    // Field is deduced from the member and from the value alike, so the value must have exactly
    // the field's type or the call does not compile.
    records[0].*field = value;
    records[1].*field = records[0].*field;
}

// The common controls' changes; nothing when the control is the page's own.
template <class Record>
std::optional<CString> ApplyCommon(Record (&records)[2], const std::vector<FormControl>& controls,
                                   const FormEvent& event, bool canCreate, bool& create)
{
    // There are three outcomes: no value means the id is not a common control and the page must
    // handle it, an empty string means the change was made, and other text is a refusal with the
    // records unchanged.
    const PageLayout& l = LayoutOf<Record>();
    const int id = event.id;
    if (id == l.name || id == l.vendor) {
        SetBoth(records, id == l.name ? &Record::name : &Record::vendor, event.text);
        return CString();
    }
    if (id == l.type) {
        // The choices are held only in the control list, so the combo is looked up there to turn
        // the text into the index that exportType stores.
        for (const FormControl& c : controls)
            if (c.id == id) {
                const std::optional<int> choice = ComboChoice(c, event.text);
                if (!choice)
                    return "the control " + Decimal(id) + " has no choice \"" + event.text + "\"";
                SetBoth(records, &Record::exportType, *choice);
            }
        return CString();
    }
    if (id == l.version) {
        const std::optional<int> version = ReadDecimal(event.text);
        if (!version)
            return CString("the version \"") + event.text + "\" is not a whole number";
        SetBoth(records, &Record::version, *version);
        return CString();
    }
    if (id == l.dlls || id == l.cache) {
        SetBoth(records, id == l.dlls ? &Record::embedDlls : &Record::wavetableFiles, event.on);
        return CString();
    }
    for (size_t i = 0; i < 2; ++i) {
        if (id == l.build[i]) {
            records[i].exportTarget = event.on;
            return CString();
        }
        if (id == l.folder[i]) {
            // Leaving the edit drops a trailing separator.
            records[i].folder = TrimFolder(event.text);
            return CString();
        }
        if (id == l.choose[i]) {
            FolderRequest request;
            request.title = kFolderTitle;
            request.folder = records[i].folder;
            // Without a chosen folder the record keeps its old one. A chosen folder is taken as it
            // comes and trimmed when Create is pressed.
            if (const std::optional<CString> chosen = GetDialogHandler().ChooseFolder(request))
                records[i].folder = *chosen;
            return CString();
        }
    }
    if (id == l.create) {
        // Repeats the disabled button's refusal for a caller that applies an event to the page
        // directly, without the dialog's check.
        if (!canCreate)
            return "the control " + Decimal(id) + " is disabled";
        for (Record& r : records)
            r.folder = TrimFolder(r.folder);
        // The page itself stores nothing; this flag makes CExportVst::Apply do it.
        create = true;
        return CString();
    }
    return std::nullopt;
}

} // namespace

// CanCreate is defined in this source file, so both versions are instantiated here for code that
// sees only its declaration. The lines must come after that definition to include it.
template class CExportVstPage<Vst2ExportSettings>;
template class CExportVstPage<Vst3ExportSettings>;

// ---- The VST 2 page ---------------------------------------------------------------------

void CExportVst2Tab::FillDefaults(CInstCustom& module)
{
    CInstVstPluginInfo* info = PluginInfoOf(module);
    for (Vst2ExportSettings& r : m_records) {
        SetIfNotEmpty(r.name, module.GetName());
        if (module.IsExportIoLayout())
            r.exportType = 1;
        if (!info)
            continue;
        // The component overrides the guess from the module's layout. 0 and 1 are the positions of
        // "Fx" and "Instrument" in the list Controls passes to the combo, so the two must keep the
        // same order.
        r.exportType = info->IsEffect() ? 0 : 1;
        FillInfoDefaults(r, *info);
        SetIfNotEmpty(r.pluginId, info->GetInput4Text());
    }
}

void CExportVst2Tab::Initialise()
{
    // Record A alone decides: when its id is empty both records receive a new one, and when it is
    // set neither is touched. An id loaded from the settings or the engine therefore stays the
    // same from one export to the next.
    if (m_records[0].pluginId.IsEmpty())
        NewRandomId(RandomUniqueIdSeed());
}

// The id is drawn once and copied, so the 32-bit and 64-bit builds carry the same one.
void CExportVst2Tab::NewRandomId(unsigned seed) { SetBoth(m_records, &Vst2ExportSettings::pluginId, RandomUniqueId(seed)); }

std::vector<FormControl> CExportVst2Tab::Controls() const
{
    std::vector<FormControl> controls = CommonControls(m_records, CanCreate(), {"Fx", "Instrument"});
    controls.push_back(Control(8918, FormControl::Kind::Edit, kExportVst2Page, m_records[0].pluginId));
    controls.push_back(Control(8919, FormControl::Kind::Button, kExportVst2Page, "New"));
    return controls;
}

CString CExportVst2Tab::Apply(const FormEvent& event, bool& create)
{
    // The control list is built from the records before the change, which is enough for finding
    // the combo's choices. The page's own ids are tried only when this gives no value.
    if (std::optional<CString> common = ApplyCommon(m_records, Controls(), event, CanCreate(), create))
        return *common;
    if (event.id == 8918)
        SetBoth(m_records, &Vst2ExportSettings::pluginId, event.text);
    else if (event.id == 8919)
        NewRandomId(RandomUniqueIdSeed());
    return CString();
}

// ---- The VST 3 page ---------------------------------------------------------------------

void CExportVst3Tab::FillDefaults(CInstCustom& module)
{
    CInstVstPluginInfo* info = PluginInfoOf(module);
    for (Vst3ExportSettings& r : m_records) {
        SetIfNotEmpty(r.name, module.GetName());
        if (module.IsExportIoLayout())
            r.exportType = kInstrumentCategory;
        if (!info)
            continue;
        // On this page exportType is a position in the list of sub-categories, not the 0 or 1 of
        // the VST 2 page. The component's choice replaces the instrument category set just above.
        r.exportType = info->GetCategoryIndex();
        FillInfoDefaults(r, *info);
        SetIfNotEmpty(r.email, info->GetInput6Text());
        SetIfNotEmpty(r.url, info->GetStringInput7());
        const GUID id = info->GetGuidInput5();
        // A null id in the component means none was given, so the record's own is kept; if that is
        // null too, Initialise makes one.
        if (!IsNullGuid(id))
            r.classId = id;
        r.hostEditorResizing = info->GetBoolInput8();
    }
}

void CExportVst3Tab::Initialise()
{
    // As on the VST 2 page, record A decides for both, and the pair shares one class id.
    if (IsNullGuid(m_records[0].classId))
        SetBoth(m_records, &Vst3ExportSettings::classId, NewClassId());
}

std::vector<FormControl> CExportVst3Tab::Controls() const
{
    std::vector<CString> types;
    // Choices are added in index order without gaps, so a choice's position in the combo equals
    // the sub-category index stored in exportType.
    for (int t = 0; t < kPluginSubCategoryCount; ++t)
        types.emplace_back(GetPluginSubCategories(t));
    std::vector<FormControl> controls = CommonControls(m_records, CanCreate(), std::move(types));
    const Vst3ExportSettings& a = m_records[0];
    using Kind = FormControl::Kind;
    controls.push_back(Control(9018, Kind::Edit, kExportVst3Page, a.email));
    controls.push_back(Control(9019, Kind::Edit, kExportVst3Page, a.url));
    controls.push_back(Control(9020, Kind::Edit, kExportVst3Page, ClassIdText(a.classId)));
    // The VST 2 page uses this same id for its box that embeds DLLs. The two do not clash, because
    // Controls of the dialog lists only the current page and ApplyCommon compares against the VST
    // 3 layout, which lacks the id.
    controls.push_back(Control(8921, Kind::Button, kExportVst3Page, "New"));
    controls.push_back(Check(9024, kExportVst3Page, a.hostEditorResizing));
    return controls;
}

CString CExportVst3Tab::Apply(const FormEvent& event, bool& create)
{
    if (std::optional<CString> common = ApplyCommon(m_records, Controls(), event, CanCreate(), create))
        return *common;
    switch (event.id) {
    case 9018:
        SetBoth(m_records, &Vst3ExportSettings::email, event.text);
        break;
    case 9019:
        SetBoth(m_records, &Vst3ExportSettings::url, event.text);
        break;
    case 9020:
        // The typed text goes in without braces, the form in which ClassIdText shows it.
        SetBoth(m_records, &Vst3ExportSettings::classId, ClassIdFromText(event.text));
        break;
    case 8921:
        SetBoth(m_records, &Vst3ExportSettings::classId, NewClassId());
        break;
    case 9024:
        SetBoth(m_records, &Vst3ExportSettings::hostEditorResizing, event.on);
        break;
    default:
        break;
    }
    return CString();
}

// ---- The dialog -------------------------------------------------------------------------

CExportVst::CExportVst(CInstCustom& module) : m_module(module)
{
    const COptions& options = GetOptions();
    // The process-wide records go in first because FillDefaults only overlays them, leaving fields
    // for which the module offers nothing. Records stored for this module replace all four and
    // skip the defaults.
    m_records.vst2[0] = options.vst2Export32;
    m_records.vst2[1] = options.vst2Export64;
    m_records.vst3[0] = options.vst3Export32;
    m_records.vst3[1] = options.vst3Export64;
    CSynth* synth = module.GetSynth();
    if (const VstExportSettings* stored = synth ? synth->FindVstExportSettings(&module) : nullptr) {
        m_records = *stored;
    } else {
        m_vst2.FillDefaults(module);
        m_vst3.FillDefaults(module);
    }
    // Runs for stored records as well as for defaulted ones, and after both, so an id already
    // supplied is seen and not replaced.
    m_vst2.Initialise();
    m_vst3.Initialise();
    m_vst3Current = options.vst3ExportedLast;
}

std::vector<FormControl> CExportVst::Controls() const
{
    // Only the current page's controls exist for the caller, so an event for the hidden page is
    // refused unless both pages use its id.
    return m_vst3Current ? m_vst3.Controls() : m_vst2.Controls();
}

CString CExportVst::Apply(const FormEvent& event)
{
    // Switching pages changes no record, and edits on the page left behind are kept. It comes
    // first because the id names a page, which RefusalFor would not find among the controls.
    if (event.kind == FormEvent::Kind::Tab) {
        if (event.id != kExportVst2Page && event.id != kExportVst3Page)
            return "the dialog has no page " + Decimal(event.id);
        m_vst3Current = event.id == kExportVst3Page;
        return CString();
    }
    if (const CString refused = RefusalFor(Controls(), event, CurrentPage()); !refused.IsEmpty())
        return refused;
    bool create = false;
    const CString refused = m_vst3Current ? m_vst3.Apply(event, create) : m_vst2.Apply(event, create);
    // Both conditions matter: ordinary edits also return an empty string, and only Create raises
    // the flag.
    if (refused.IsEmpty() && create) {
        m_kind = m_vst3Current ? Kind::Vst3 : Kind::Vst2;
        Store();
    }
    return refused;
}

void CExportVst::Store()
{
    // Both pages' records are stored even though one format was created, so edits on the other
    // page are not lost. The engine's copy is found again by module; without an engine only the
    // process-wide settings are updated.
    if (CSynth* synth = m_module.GetSynth())
        synth->SetVstExportSettings(&m_module, m_records);
    COptions& options = GetOptions();
    options.vst2Export32 = m_records.vst2[0];
    options.vst2Export64 = m_records.vst2[1];
    options.vst3Export32 = m_records.vst3[0];
    options.vst3Export64 = m_records.vst3[1];
    // Read back by the constructor, so the next dialog opens on the page whose Create was pressed
    // last.
    options.vst3ExportedLast = m_vst3Current;
    options.Save();
}
