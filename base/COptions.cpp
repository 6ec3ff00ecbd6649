/*
 * Maps the program's options to registry values through tables that pair each value name with a
 * pointer to a member. Load and Save walk the same tables, so a row added to one of them is both
 * read and written. The export records come in 32-bit and 64-bit pairs with some values shared,
 * and settings flagged kToolboxGroup may live under a different key from the rest. The constructor
 * fills in defaults before calling Load, which leaves a default standing wherever no value is
 * stored. In the run modes that keep no settings, Load and Save return at once.
 */
#include "base/COptions.h"

#include "base/RunMode.h"
#include "base/CRegistryKey.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/ModulePath.h"
#include "base/StringUtils.h"

#include <variant>

namespace {

// A pointer to a member of R, of one of the six storable types. std::visit recovers the type, and
// overload resolution then picks the matching ReadInto or WriteFrom. A new type here needs both
// overloads.
template <class R>
using Field = std::variant<bool R::*, int R::*, float R::*, CString R::*, BYTE R::*, GUID R::*>;

// One stored value of a record. own64 names the value of the 64-bit twin of an export
// record; without it the twin takes the 32-bit record's value at every load.
template <class R> struct StoredValue {
    // The name of the registry value. Renaming it makes Load miss what users have already stored.
    const char* name;
    Field<R> field;
    const char* own64 = nullptr;
};

// Flags of the settings that follow the export records.
enum : unsigned { kToolboxGroup = 1, kOnlyWhenNotEmpty = 2, kTagBar = 4 };

// One row of kSettings: a member of COptions itself, with flags that choose its key and the
// conditions for writing it.
struct Setting {
    const char* name;
    Field<COptions> field;
    unsigned flags = 0;
};

// Target, folder and icon are stored separately for the two builds; the other rows are shared.
// "Icon Path (64)" is a value of its own, while "Last Exe Name" serves both records.
const StoredValue<ExeExportSettings> kExeValues[] = {
    {"Export Exe", &ExeExportSettings::exportTarget, "Export Exe (64)"},
    {"Exe Folder", &ExeExportSettings::folder, "Exe Folder (64)"},
    {"Icon Path", &ExeExportSettings::iconPath, "Icon Path (64)"},
    {"Last Exe Name", &ExeExportSettings::name},
    {"Launch Exe on Completion", &ExeExportSettings::launchOnCompletion},
    {"Start exe full screen", &ExeExportSettings::fullScreen},
    {"Show MIDI and Audio devices menu", &ExeExportSettings::deviceMenu},
    {"Show the right click menu", &ExeExportSettings::contextMenu},
    {"Start the default audio on launch", &ExeExportSettings::startAudio},
    {"Allow ESC key to quit exported exe", &ExeExportSettings::escapeQuits},
    {"Show Exe loading screen", &ExeExportSettings::loadingScreen},
    {"Apply UPX Compression to Exes", &ExeExportSettings::packer},
    {"EXE Embed all Dlls", &ExeExportSettings::embedDlls},
    {"EXE Create wavetable dat files", &ExeExportSettings::wavetableFiles},
};

// Only the target and the folder differ between the two builds here; type, ID, names and version
// are shared.
const StoredValue<Vst2ExportSettings> kVst2Values[] = {
    {"Export VST", &Vst2ExportSettings::exportTarget, "Export VST (64)"},
    {"Plugins Folder", &Vst2ExportSettings::folder, "Plugins Folder (64)"},
    {"VST Export Type", &Vst2ExportSettings::exportType},
    {"Last Plugins ID", &Vst2ExportSettings::pluginId},
    {"Last Plugin Name", &Vst2ExportSettings::name},
    {"Last Vendor Name", &Vst2ExportSettings::vendor},
    {"Last Plugin Version", &Vst2ExportSettings::version},
    {"VST Embed all Dlls", &Vst2ExportSettings::embedDlls},
    {"VST Create wavetable dat files", &Vst2ExportSettings::wavetableFiles},
};

// The class ID is stored as GUID text and shared, so the 32-bit and 64-bit records carry the same
// one after a load.
const StoredValue<Vst3ExportSettings> kVst3Values[] = {
    {"Export VST3", &Vst3ExportSettings::exportTarget, "Export VST3 (64)"},
    {"VST3 Plugins Folder", &Vst3ExportSettings::folder, "VST3 Plugins Folder (64)"},
    {"VST3 Export Type", &Vst3ExportSettings::exportType},
    {"Last VST3 Plugin Name", &Vst3ExportSettings::name},
    {"Last VST3 Vendor Name", &Vst3ExportSettings::vendor},
    {"Last VST3 Email", &Vst3ExportSettings::email},
    {"Last VST3 URL", &Vst3ExportSettings::url},
    {"Last VST3 GUID", &Vst3ExportSettings::classId},
    {"Last VST3 Plugin Version", &Vst3ExportSettings::version},
    {"VST3 Embed all Dlls", &Vst3ExportSettings::embedDlls},
    {"VST3 Host editor resizing", &Vst3ExportSettings::hostEditorResizing},
    {"VST3 Create wavetable dat files", &Vst3ExportSettings::wavetableFiles},
};

// The flags matter more than the order: a kToolboxGroup row is read and written in the first pass,
// under ToolboxKeyPath, and the other rows in the second, under the product key. Changing that
// flag on a row moves where its value is looked for in the FL Studio run modes.
const Setting kSettings[] = {
    {"Recovery Count", &COptions::recoveryCount},
    {"Show Toolbox", &COptions::showToolbox, kToolboxGroup},
    {"Toolbox Size", &COptions::toolboxSize, kToolboxGroup},
    {"Show Navigator", &COptions::showNavigator, kToolboxGroup},
    {"Navigator Size", &COptions::navigatorSize, kToolboxGroup},
    {"Right-click Out of Module", &COptions::rightClickLeavesModule},
    {"Enable Auto Recovery", &COptions::autoRecovery},
    {"Recovery Save Frequency", &COptions::recoverySaveFrequency},
    {"Enable Auto Link", &COptions::autoLink},
    {"Auto Complete", &COptions::autoComplete},
    {"Complete Delay", &COptions::completionDelay},
    {"Default Zoom", &COptions::defaultZoom},
    {"Auto Link Proximity", &COptions::autoLinkProximity},
    {"Link Curvature", &COptions::linkCurvature},
    {"Navigator Updates", &COptions::navigatorUpdates},
    {"Show Beta Components", &COptions::showBetaComponents},
    {"Show Measurements in Pixels", &COptions::measurementsInPixels},
    {"Pgup Out of Module", &COptions::pageUpLeavesModule},
    {"Startup Option", &COptions::startupOption, kToolboxGroup},
    {"MRU List Size", &COptions::mruListSize},
    {"Compile as you type", &COptions::compileAsYouType},
    {"Animate modules", &COptions::animateModules},
    {"Module animation speed", &COptions::moduleAnimationSpeed},
    {"Auto close properties", &COptions::autoCloseProperties},
    {"Links on top", &COptions::linksOnTop},
    {"File Compression", &COptions::fileCompression},
    {"Show Module Statistics", &COptions::showModuleStatistics},
    {"Enable Snapshots", &COptions::enableSnapshots},
    {"Show Tag Bar", &COptions::showTagBar, kToolboxGroup | kTagBar},
    {"Check for updates", &COptions::checkForUpdates},
    {"Last update checked", &COptions::lastUpdateCheck},
    {"Log actions for debugging", &COptions::logActions},
    {"Last max code size", &COptions::lastMaxCodeSize},
    {"Warn Overwrites", &COptions::warnOverwrites},
    {"Output Device", &COptions::outputDevice},
    {"PC Kekbd MIDI Channel", &COptions::pcKeyboardMidiChannel},
    {"Display exact floats", &COptions::displayExactFloats},
    {"Trigger Limit", &COptions::triggerLimit, kToolboxGroup},
    {"Toolbox Scale", &COptions::toolboxScale, kToolboxGroup},
    {"Recent Toolbox Items Size", &COptions::recentToolboxItems},
    {"Save Positions as Bytes for conversion to V1", &COptions::savePositionsAsBytes},
    {"Filter Types", &COptions::filterTypes},
    {"Show Filter Pane", &COptions::showFilterPane, kToolboxGroup},
    {"ADV Ruby Interpreter On", &COptions::rubyInterpreterOn},
    {"ADV Allow Start Audio", &COptions::allowStartAudio},
    {"ADV Force On All Ruby Components", &COptions::forceRubyOn},
    {"ADV Force Off All Ruby Components", &COptions::forceRubyOff},
    {"Allow Save IO When Ruby Component Is Off", &COptions::saveIoOfStoppedRuby},
    {"Toolbox Scroll Braking", &COptions::toolboxScrollBraking},
    {"Toolbox Scroll Sensitivity", &COptions::toolboxScrollSensitivity},
    {"Toolbox Dynamic Scrolling", &COptions::toolboxDynamicScrolling},
    {"Toolbox Auto Cancel Filters", &COptions::toolboxAutoCancelFilters},
    {"Focus Mode from File", &COptions::focusModeFromFile},
    {"Ruby timeout", &COptions::rubyTimeout},
    {"Tessboard", &COptions::boardConnection, kOnlyWhenNotEmpty},
    {"Override Initial Folder", &COptions::overrideInitialFolder},
    {"Last Schematic Folder", &COptions::lastSchematicFolder},
    {"Last Snippet Folder", &COptions::lastSnippetFolder},
    {"Statusbar Resource Display", &COptions::statusbarResourceDisplay},
    {"Hide DLL Warning", &COptions::hiddenDllWarnings},
    {"Exported VST3 last", &COptions::vst3ExportedLast},
};

constexpr const char* kFLStudioSubkey = "\\FLStudio";

bool KeepsNoSettings()
{
    // Covers the whole range from kRunModeExecutable to kRunModeVst3. In these modes the options
    // stay at their constructor defaults and the user's stored settings are left alone.
    const int mode = GetRunMode();
    return mode >= kRunModeExecutable && mode <= kRunModeVst3;
}

// The key of the toolbox group: its own subkey for the FL Studio plug-ins.
CString ToolboxKeyPath()
{
    // Outside the FL Studio run modes this is the product key itself, so both passes of Load and
    // Save then work on the same key.
    const CString product = GetProductKeyPath();
    return IsFLStudioRunMode() ? product + kFLStudioSubkey : product;
}

// Reading keeps the current value as the default, so a missing value changes nothing.
void ReadInto(CRegistryKey& key, const char* name, bool& value)
{
    // Only a stored 1 reads as true; a stored 2, for example, gives false.
    value = key.ReadBinaryInt(name, value ? 1 : 0) == 1;
}
void ReadInto(CRegistryKey& key, const char* name, int& value)
{
    value = key.ReadBinaryInt(name, value);
}
void ReadInto(CRegistryKey& key, const char* name, BYTE& value)
{
    // Keeps the low 8 bits, so a stored 300 would read as 44.
    value = BYTE(key.ReadBinaryInt(name, value));
}
void ReadInto(CRegistryKey& key, const char* name, float& value)
{
    // Stored as a double, which holds every float value exactly, so saving and loading does not
    // drift.
    value = float(key.ReadDouble(name, double(value)));
}
void ReadInto(CRegistryKey& key, const char* name, CString& value)
{
    value = key.ReadString(name, value);
}
void ReadInto(CRegistryKey& key, const char* name, GUID& value)
{
    // The current GUID goes in as default text, so a missing value is parsed back to the GUID
    // already there.
    StringToGuid(key.ReadString(name, GuidToString(value)), value);
}

// The WriteFrom overloads mirror ReadInto type by type: integers and flags as binary integers,
// floats as doubles, strings and GUIDs as text. Both sides must change together, or stored values
// can no longer be read back.
void WriteFrom(const CRegistryKey& key, const char* name, bool value)
{
    key.WriteBinaryInt(name, value ? 1 : 0);
}
void WriteFrom(const CRegistryKey& key, const char* name, int value)
{
    key.WriteBinaryInt(name, value);
}
void WriteFrom(const CRegistryKey& key, const char* name, BYTE value)
{
    key.WriteBinaryInt(name, value);
}
void WriteFrom(const CRegistryKey& key, const char* name, float value)
{
    key.WriteDouble(name, double(value));
}
void WriteFrom(const CRegistryKey& key, const char* name, const CString& value)
{
    key.WriteString(name, value);
}
void WriteFrom(const CRegistryKey& key, const char* name, const GUID& value)
{
    key.WriteString(name, GuidToString(value));
}

// The lambda is compiled once for each type in Field, and the call to ReadInto is resolved for
// that type. The table row alone therefore decides how a value is stored.
template <class R> void Read(CRegistryKey& key, const char* name, const Field<R>& field, R& record)
{
    std::visit([&](auto member) { ReadInto(key, name, record.*member); }, field);
}

template <class R>
void Write(const CRegistryKey& key, const char* name, const Field<R>& field, const R& record)
{
    std::visit([&](auto member) { WriteFrom(key, name, record.*member); }, field);
}

// Both records have the same type, so one member pointer reaches the same field in each.
template <class R> void CopyShared(const StoredValue<R>& value, const R& from, R& to)
{
    std::visit([&](auto member) { to.*member = from.*member; }, value.field);
}

// Loads the two records of a pair in one walk over their table. The 32-bit field is read first,
// because a shared value is then copied from it: for "Last Exe Name" record64.name becomes
// record32.name, whatever it held before.
template <class R, size_t N>
void LoadExportPair(CRegistryKey& key, const StoredValue<R> (&values)[N], R& record32, R& record64)
{
    for (const StoredValue<R>& value : values) {
        Read(key, value.name, value.field, record32);
        if (value.own64)
            Read(key, value.own64, value.field, record64);
        else
            CopyShared(value, record32, record64);
    }
}

// A shared value is written from record32 alone. A change made only to that field of record64 is
// not stored, and the next load replaces it.
template <class R, size_t N>
void SaveExportPair(const CRegistryKey& key, const StoredValue<R> (&values)[N], const R& record32,
                    const R& record64)
{
    for (const StoredValue<R>& value : values) {
        Write(key, value.name, value.field, record32);
        if (value.own64)
            Write(key, value.own64, value.field, record64);
    }
}

// A registry key of the current user, opened (or created) at path.
bool OpenUserKey(CRegistryKey& key, const CString& path, bool create)
{
    // Load and Save call this twice with the same key object, the second time to move it from the
    // toolbox key to the product key.
    key.SetRoot(HKEY_CURRENT_USER);
    return key.Open(path, create, false);
}

// Joins folder, name, suffix and extension. With folder "/out", an empty name, suffix "64" and
// extension ".so" the result is "/out/noname64.so". Name and suffix are taken by value because
// they are cleaned in place; the folder is used as it is.
CString ExportPath(const CString& folder, CString name, CString suffix, const char* extension)
{
    RemoveCharacters(name, kForbiddenFileNameCharacters);
    // Tested after the cleaning, so a name made up entirely of forbidden characters also becomes
    // "noname".
    if (name.IsEmpty())
        name = "noname";
    RemoveCharacters(suffix, kForbiddenFileNameCharacters);
    return folder + "/" + name + suffix + extension;
}

} // namespace

// Fills the 32-bit records, copies them to their twins and then lets Load replace what is stored.
// The order matters at both later steps.
COptions::COptions()
{
    const CString product = GetProductName();
    exeExport32.name = product + " Application";
    exeExport32.iconPath = GetDefaultIconPath();
    // The documents folder is looked up only in modes that keep settings; elsewhere the folder
    // keeps its initial value.
    if (!KeepsNoSettings())
        exeExport32.folder = GetDocumentsFolder();
    vst2Export32.name = product + " VST";
    vst2Export32.vendor = product;
    vst2Export32.folder = GetVst2PluginFolder();
    vst3Export32.name = product + " VST";
    vst3Export32.vendor = product;
    vst3Export32.email = "vendor@example.com";
    vst3Export32.url = "https://www.example.com";
    vst3Export32.folder = GetVst3PluginFolder();
    StringToGuid(CString(), vst3Export32.classId);
    // The twins start alike; only the 32-bit targets are exported by default.
    exeExport64 = exeExport32;
    // Copied once the 32-bit records have their names and folders, so the twins share these
    // defaults until Load reads their own values.
    vst2Export64 = vst2Export32;
    vst3Export64 = vst3Export32;
    // Set after the copies; set before them, it would switch the 64-bit targets on as well.
    exeExport32.exportTarget = vst2Export32.exportTarget = vst3Export32.exportTarget = true;
    // Must come last: each read passes the current member as its default, so a default assigned
    // later would overwrite a stored value.
    Load();
}

void COptions::Load()
{
    if (KeepsNoSettings())
        return;
    CRegistryKey key;
    // Opened without creating it. On a first run there may be no key, and the defaults then stay.
    // A failure here skips the toolbox group only; the product key is still tried.
    if (OpenUserKey(key, ToolboxKeyPath(), false))
        for (const Setting& setting : kSettings)
            if (setting.flags & kToolboxGroup)
                Read(key, setting.name, setting.field, *this);
    if (!OpenUserKey(key, GetProductKeyPath(), false))
        return;
    // Goes through its own registry handle, not through key, and leaves windowPlacement as it was
    // when nothing usable is stored.
    placementLoaded = ReadWindowPosition(windowPlacement);
    // Each table goes with its own pair of records, the 32-bit one first, since that is the source
    // of the shared values.
    LoadExportPair(key, kExeValues, exeExport32, exeExport64);
    LoadExportPair(key, kVst2Values, vst2Export32, vst2Export64);
    LoadExportPair(key, kVst3Values, vst3Export32, vst3Export64);
    for (const Setting& setting : kSettings)
        if (!(setting.flags & kToolboxGroup))
            Read(key, setting.name, setting.field, *this);
}

// Writes in the same two passes as Load, but creates the keys when they are missing. Nothing calls
// it from the destructor, so changes reach the registry only through an explicit call.
void COptions::Save() const
{
    if (KeepsNoSettings())
        return;
    CRegistryKey key;
    if (OpenUserKey(key, ToolboxKeyPath(), true)) {
        for (const Setting& setting : kSettings) {
            // Rows of the other group are left to the second pass, which writes them under the
            // product key.
            if (!(setting.flags & kToolboxGroup))
                continue;
            // A tag bar hidden for the moment is shown again next time.
            if ((setting.flags & kTagBar) && !IsFLStudioRunMode())
                WriteFrom(key, setting.name, showTagBar || tagBarHiddenForNow);
            else
                Write(key, setting.name, setting.field, *this);
        }
    }
    // Without the product key the rest is skipped, though the toolbox group may already have been
    // written.
    if (!OpenUserKey(key, GetProductKeyPath(), true))
        return;
    SaveExportPair(key, kExeValues, exeExport32, exeExport64);
    SaveExportPair(key, kVst2Values, vst2Export32, vst2Export64);
    SaveExportPair(key, kVst3Values, vst3Export32, vst3Export64);
    // The length field serves as the mark of a filled placement. One that was never set is not
    // written, so it cannot replace a position stored earlier.
    if (windowPlacement.length == sizeof(WindowPlacement))
        WriteWindowPosition(windowPlacement);
    for (const Setting& setting : kSettings) {
        if (setting.flags & kToolboxGroup)
            continue;
        // std::get throws for any other member type, so kOnlyWhenNotEmpty may be set on CString
        // rows only. Skipping an empty string leaves the stored value in place; it does not delete
        // it.
        if ((setting.flags & kOnlyWhenNotEmpty) &&
            (this->*std::get<CString COptions::*>(setting.field)).IsEmpty())
            continue;
        Write(key, setting.name, setting.field, *this);
    }
}

COptions& GetOptions()
{
    // Constructed by the first call, which also reads the registry. Later calls return the same
    // object without loading again.
    static COptions options;
    return options;
}

bool ReadWindowPosition(WindowPlacement& placement)
{
    HKEY key = nullptr;
    // RegCreateKeyExA opens the key or creates it, so even a first read leaves a product key
    // behind.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GetProductKeyPath(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // Read into a local first, so a missing value or one of another size leaves the caller's
    // placement untouched.
    WindowPlacement read;
    DWORD size = sizeof read;
    // The size must match exactly. A value shorter than WindowPlacement is refused although the
    // call succeeds, and a longer one fails in the call itself because the buffer is too small.
    const bool ok = RegQueryValueExA(key, "Window Position", nullptr, nullptr,
                                     reinterpret_cast<LPBYTE>(&read), &size) == ERROR_SUCCESS &&
                    size == sizeof read;
    // Closed on both outcomes, before the result is looked at.
    RegCloseKey(key);
    if (ok)
        placement = read;
    return ok;
}

bool WriteWindowPosition(const WindowPlacement& placement)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GetProductKeyPath(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The structure is stored as raw bytes. If its size changes, ReadWindowPosition refuses values
    // written with the old one and the window starts without a stored position.
    const bool ok = RegSetValueExA(key, "Window Position", 0, REG_BINARY,
                                   reinterpret_cast<const BYTE*>(&placement),
                                   sizeof placement) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

CString BuildExeExportPath(const ExeExportSettings& settings, const CString& suffix)
{
    // An executable gets no extension: folder "/out" and name "Synth" with an empty suffix give
    // "/out/Synth".
    return ExportPath(settings.folder, settings.name, suffix, "");
}

CString BuildVstExportPath(const Vst2ExportSettings& settings, const CString& suffix)
{
    // The plug-in is a shared library, so "Synth" in "/out" becomes "/out/Synth.so".
    return ExportPath(settings.folder, settings.name, suffix, ".so");
}

CString BuildVst3ExportPath(const Vst3ExportSettings& settings, const CString& suffix)
{
    // Cleaned and joined in the same way as the other two, so the three kinds of export differ
    // only in their ending.
    return ExportPath(settings.folder, settings.name, suffix, ".vst3");
}
