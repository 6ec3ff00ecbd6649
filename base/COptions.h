#pragma once
// The process-wide settings record: the defaults and last-used values of the export
// dialogs and the editor's preferences, and the owner of their stored form under
// HKEY_CURRENT_USER "Software\Brackwater\Corvane". Only the editor run modes (0, 4 and 5)
// read or write the registry; exported executables and plug-ins run on the defaults plus
// what a loaded schematic sets. Callers read and write the fields directly.
//
// Stored forms: a bool as a 4-byte REG_BINARY 0 or 1 (only a stored 1 reads as true); an
// integer as a 4-byte REG_BINARY (any value of at most 4 bytes reads); a float widened to
// an 8-byte double; a text as REG_SZ of at most 254 characters. A value that is missing
// or unreadable leaves its field as it was.
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"
#include "base/Guid.h"

#include <cstdint>

// The window-placement record of the editor's main window, stored as its 44 bytes; the
// first field is the record's length (0 while there is no placement).
struct WindowPlacement {
    uint32_t length = 0;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    int32_t minPosition[2] = {};
    int32_t maxPosition[2] = {};
    int32_t normalPosition[4] = {};
};
static_assert(sizeof(WindowPlacement) == 44);

struct ExeExportSettings {
    CString name;
    CString iconPath;
    CString folder;
    bool exportTarget = false;
    bool launchOnCompletion = true;
    bool fullScreen = false;
    bool deviceMenu = false;
    bool contextMenu = false;
    bool startAudio = true;
    bool escapeQuits = true;
    bool loadingScreen = true;
    bool packer = true;
    bool embedDlls = false;
    bool wavetableFiles = true;
};

struct Vst2ExportSettings {
    int exportType = 0;
    CString name;
    CString vendor;
    CString folder;
    CString pluginId;
    int version = 1;
    bool exportTarget = false;
    bool embedDlls = false;
    bool wavetableFiles = true;
};

struct Vst3ExportSettings {
    int exportType = 0;
    CString name;
    CString vendor;
    CString email;
    CString url;
    CString folder;
    GUID classId;
    int version = 1;
    bool exportTarget = false;
    bool embedDlls = false;
    bool hostEditorResizing = false;
    bool wavetableFiles = true;
};

struct COptions {
    // The defaults, then Load.
    COptions();
    COptions(const COptions&) = default;
    COptions& operator=(const COptions&) = default;

    // Nothing happens in the run modes 1 to 3; registry failures are silent.
    void Load();
    void Save() const;

    ExeExportSettings exeExport32;
    ExeExportSettings exeExport64;
    Vst2ExportSettings vst2Export32;
    Vst2ExportSettings vst2Export64;
    Vst3ExportSettings vst3Export32;
    Vst3ExportSettings vst3Export64;

    WindowPlacement windowPlacement;
    bool placementLoaded = false;        // not stored
    int recoveryCount = 0;
    bool showToolbox = true;
    int toolboxSize = 320;
    bool showNavigator = true;
    int navigatorSize = 300;
    bool rightClickLeavesModule = false;
    bool autoRecovery = false;
    int recoverySaveFrequency = 30;
    bool autoLink = true;
    bool autoComplete = true;
    int completionDelay = 350;           // milliseconds
    float defaultZoom = 8.0f;
    int autoLinkProximity = 8;           // grid units
    float linkCurvature = 0.5f;
    int navigatorUpdates = 2;            // 0 all entries, 1 the current one, 2 or more none
    bool showBetaComponents = false;
    bool measurementsInPixels = true;
    int pageUpLeavesModule = 0;
    int startupOption = 0;
    int mruListSize = 8;
    bool compileAsYouType = false;
    bool animateModules = true;
    int moduleAnimationSpeed = 3;
    bool autoCloseProperties = true;
    bool linksOnTop = false;
    bool fileCompression = true;
    bool showModuleStatistics = false;
    bool enableSnapshots = false;
    bool showTagBar = true;
    bool checkForUpdates = true;
    int lastUpdateCheck = 0;
    bool logActions = false;
    int lastMaxCodeSize = 500000;        // bytes of executable code memory
    bool warnOverwrites = true;
    int outputDevice = 0;
    BYTE pcKeyboardMidiChannel = 1;
    bool displayExactFloats = false;     // "%.8g" instead of "%g"
    int triggerLimit = 1000;             // 1 selects the high trigger limits
    float toolboxScale = 4.75f;
    int recentToolboxItems = 20;
    bool savePositionsAsBytes = false;
    CString filterTypes = "1111111111111110100100100100100000";
    bool showFilterPane = true;
    bool rubyInterpreterOn = true;
    bool allowStartAudio = true;
    bool forceRubyOn = false;
    bool forceRubyOff = false;
    bool saveIoOfStoppedRuby = true;
    float toolboxScrollBraking = 0.7f;
    float toolboxScrollSensitivity = 1.0f;
    bool toolboxDynamicScrolling = true;
    bool toolboxAutoCancelFilters = false;
    bool focusModeFromFile = false;
    bool tagBarHiddenForNow = false;     // not stored
    bool largeArrayWarningShown = false; // not stored
    int rubyTimeout = 8000;              // milliseconds
    CString boardConnection;             // stored only when not empty
    bool overrideInitialFolder = true;
    CString lastSchematicFolder;
    CString lastSnippetFolder;
    int statusbarResourceDisplay = 0;
    int hiddenDllWarnings = 0;           // bit mask of the missing-driver warnings shown
    bool vst3ExportedLast = false;
};

// The process's record, made (defaults, then Load) on the first call.
COptions& GetOptions();

// The 44-byte "Window Position" under the product key; reading answers true only when 44
// bytes were read.
bool ReadWindowPosition(WindowPlacement& placement);
bool WriteWindowPosition(const WindowPlacement& placement);

// The target file of an export: folder "/" name suffix, with the characters that file
// names may not hold removed from name and suffix ("noname" when no name is left).
// Executables have no extension here; VST 2 plug-ins end with ".so", VST 3 bundles with
// ".vst3".
CString BuildExeExportPath(const ExeExportSettings& settings, const CString& suffix);
CString BuildVstExportPath(const Vst2ExportSettings& settings, const CString& suffix);
CString BuildVst3ExportPath(const Vst3ExportSettings& settings, const CString& suffix);
