/*
 * Loads each hardware family's shared libraries on demand and looks up functions in them by name.
 * A constant table gives a family's files, message and symbols, and a parallel array of states
 * holds its mutex, loaded flag and handles. BindVendorFunctions goes through LoadVendorLibrary,
 * which answers from the flag once it is set and otherwise loads under the family's mutex, and
 * then searches the handles for each name. The flag is stored after the handles, so a thread that
 * sees it set also sees them.
 */
#include "components/hardware/VendorLibrary.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

namespace {

// Names of our choosing where no Linux library offers the vendor's calls: those
// families take the missing-driver path unless a user supplies such a file.
constexpr const char* kFtdiOriginal[] = {"FTD2XX.dll"};
constexpr const char* kFtdiFiles[] = {"libftdi1.so.2"};
constexpr const char* kPhidgetsOriginal[] = {"phidget21.dll"};
constexpr const char* kPhidgetsFiles[] = {"libphidget21.so.0"};
constexpr const char* kXimeaOriginal[] = {"m3api.dll"};
constexpr const char* kXimeaFiles[] = {"libm3api.so.2"};
constexpr const char* kLabJackOriginal[] = {"labjackud.dll", "LabJackWUSB.dll"};
constexpr const char* kLabJackFiles[] = {"liblabjackud.so.0", "liblabjackwusb.so.0"};
constexpr const char* kOwlOriginal[] = {"theowl.dll", "theowl_api.dll", "tenxhid.dll"};
constexpr const char* kOwlFiles[] = {"libtheowl.so.0", "libtheowl_api.so.0", "libtenxhid.so.0"};
constexpr const char* kXInputOriginal[] = {"xinput9_1_0.dll"};
constexpr const char* kXInputFiles[] = {"libSDL2-2.0.so.0"};
// This family and hidapi have no list of original files; their rows carry an empty span in that
// place.
constexpr const char* kWiimoteFiles[] = {"libxwiimote.so.2"};
constexpr const char* kHidapiFiles[] = {"libhidapi-hidraw.so.0"};
constexpr const char* kDaqOriginal[] = {"cbw32.dll"};
constexpr const char* kDaqFiles[] = {"libcbw.so.1"};
constexpr const char* kZigBeeOriginal[] = {"ZBDevice.dll"};
constexpr const char* kZigBeeFiles[] = {"libzbdevice.so.1"};
constexpr const char* kVlcOriginal[] = {"libvlc.dll", "libvlccore.dll"};
constexpr const char* kVlcFiles[] = {"libvlc.so.5", "libvlccore.so.9"};

// In the order of VendorFamily. The symbol lists are declared by the components that
// call through them.
const VendorLibraryRow kRows[kVendorFamilyCount] = {
    {VendorFamily::ftdi, kFtdiOriginal, kFtdiFiles, 19210,
     "The FTDI driver library (libftdi1.so.2) could not be loaded. Install the package "
     "libftdi1-2 to use DMX output.",
     {}},
    {VendorFamily::phidgets, kPhidgetsOriginal, kPhidgetsFiles, 19215,
     "The Phidgets library (libphidget21.so.0) could not be loaded. Install the Phidgets "
     "library from its maker to use Phidgets devices.",
     {}},
    {VendorFamily::ximea, kXimeaOriginal, kXimeaFiles, 19219,
     "The XIMEA camera library (libm3api.so.2) could not be loaded. Install the XIMEA "
     "software package to use XIMEA cameras.",
     {}},
    {VendorFamily::labJack, kLabJackOriginal, kLabJackFiles, 19211,
     "The LabJack libraries (liblabjackud.so.0, liblabjackwusb.so.0) could not be loaded. "
     "Install them to use LabJack devices.",
     {}},
    {VendorFamily::owl, kOwlOriginal, kOwlFiles, 19214,
     "The OWL energy monitor libraries (libtheowl.so.0, libtheowl_api.so.0, libtenxhid.so.0) "
     "could not be loaded. Install them to use the energy monitor.",
     {}},
    {VendorFamily::xinput, kXInputOriginal, kXInputFiles, 19218,
     "The game controller library (libSDL2-2.0.so.0) could not be loaded. Install the "
     "package libsdl2-2.0-0 to use game pads.",
     {}},
    {VendorFamily::wiimote, {}, kWiimoteFiles, 0, nullptr, {}},
    {VendorFamily::hidapi, {}, kHidapiFiles, 0, nullptr, {}},
    // A missing board library shows no message: each board's status carries it.
    {VendorFamily::daq, kDaqOriginal, kDaqFiles, 0, nullptr, {}},
    {VendorFamily::zigbee, kZigBeeOriginal, kZigBeeFiles, 19212,
     "The ZigBee device library (libzbdevice.so.1) could not be loaded. Install it to use "
     "ZigBee devices.",
     {}},
    // The media components' two checks show their own messages.
    {VendorFamily::vlc, kVlcOriginal, kVlcFiles, 0, nullptr, {}},
};

// One per family, so a slow load in one family does not hold up another.
struct FamilyState {
    std::mutex loading;
    std::atomic<bool> loaded{false};
    std::vector<HMODULE> handles; // written under loading, read once loaded is set
    std::optional<std::vector<std::string>> filesOverride;
    std::vector<std::string> symbolsOverride;
};

FamilyState& StateOf(VendorFamily family)
{
    // Never destroyed: device threads may still ask while the process unloads.
    static auto* const states = new std::array<FamilyState, kVendorFamilyCount>;
    // The enumerator is the index, so a new family needs kVendorFamilyCount raised with it, or
    // this would read past the array.
    return (*states)[size_t(family)];
}

std::vector<std::string> FilesOf(const VendorLibraryRow& row, const FamilyState& state)
{
    // A set override wins even when its list is empty. With no files and no symbols the load then
    // succeeds with zero handles, because 0 files wanted equals 0 loaded.
    if (state.filesOverride)
        return *state.filesOverride;
    return {row.files.begin(), row.files.end()};
}

std::vector<std::string> SymbolsOf(const VendorLibraryRow& row, const FamilyState& state)
{
    // The test is on filesOverride, not on the symbols: files replaced without symbols means that
    // no symbol is checked, not that the row's symbols apply to the replacement files.
    if (state.filesOverride)
        return state.symbolsOverride;
    return {row.symbols.begin(), row.symbols.end()};
}

FARPROC FindSymbol(const std::vector<HMODULE>& handles, const char* name)
{
    // The files are searched in load order, so a name exported by two of them resolves to the
    // earlier file.
    for (HMODULE handle : handles) {
        if (FARPROC address = GetProcAddress(handle, name))
            return address;
    }
    return nullptr;
}

// Under the family's loading mutex.
bool LoadLocked(const VendorLibraryRow& row, FamilyState& state)
{
    std::vector<HMODULE> handles;
    for (const std::string& file : FilesOf(row, state)) {
        HMODULE handle = LoadLibraryA(file.c_str());
        // The first failure ends the loop, which leaves fewer handles than files. If the second of
        // three files is missing, one handle stands against three names and the load fails without
        // trying the third.
        if (!handle)
            break;
        handles.push_back(handle);
    }
    // A file that loaded stays in the process, as the original keeps it: a later call
    // finds it loaded already.
    if (handles.size() != FilesOf(row, state).size())
        return false;
    // The rows in this table have empty symbol lists, so for them this loop checks nothing and a
    // missing name shows up in BindVendorFunctions instead.
    for (const std::string& symbol : SymbolsOf(row, state)) {
        if (!FindSymbol(handles, symbol.c_str()))
            return false;
    }
    // Handles are published only after every check has passed, and before the release store below.
    // The other order would let a thread on the lock-free path search an empty list.
    state.handles = std::move(handles);
    state.loaded.store(true, std::memory_order_release);
    return true;
}

} // namespace

const VendorLibraryRow& GetVendorLibraryRow(VendorFamily family)
{
    // Relies on the rows standing in enumerator order; the row's own family field is not compared.
    return kRows[size_t(family)];
}

bool LoadVendorLibrary(VendorFamily family)
{
    FamilyState& state = StateOf(family);
    if (state.loaded.load(std::memory_order_acquire))
        return true;
    std::lock_guard lock(state.loading);
    // Second look under the mutex: another thread may have finished loading while this one waited
    // for it.
    if (state.loaded.load(std::memory_order_relaxed))
        return true;
    return LoadLocked(GetVendorLibraryRow(family), state);
}

bool BindVendorFunctions(VendorFamily family, std::span<const char* const> names, std::span<FARPROC> table)
{
    // Cleared before any check, so a table reused from an earlier bind holds no old addresses when
    // this call fails.
    for (FARPROC& entry : table)
        entry = nullptr;
    if (table.size() != names.size() || !LoadVendorLibrary(family))
        return false;
    // Read without the mutex: the successful load above has seen the flag set, and the handles
    // were stored before it.
    const std::vector<HMODULE>& handles = StateOf(family).handles;
    for (size_t i = 0; i < names.size(); ++i) {
        table[i] = FindSymbol(handles, names[i]);
        if (!table[i]) {
            // Entries found before the missing name are wiped too, so a caller cannot end up with
            // half a table.
            for (FARPROC& entry : table)
                entry = nullptr;
            return false;
        }
    }
    return true;
}

void SetVendorLibraryFiles(VendorFamily family, std::vector<std::string> files, std::vector<std::string> symbols)
{
    FamilyState& state = StateOf(family);
    std::lock_guard lock(state.loading);
    // Relaxed order is enough here: a thread that reads false goes on to take the mutex and so
    // sees the overrides written under it. A VendorApiBinding that has already bound keeps its
    // copied addresses until its Forget is called.
    state.loaded.store(false, std::memory_order_relaxed);
    state.handles.clear();
    state.filesOverride = std::move(files);
    state.symbolsOverride = std::move(symbols);
}

void ResetVendorLibraryFiles(VendorFamily family)
{
    FamilyState& state = StateOf(family);
    std::lock_guard lock(state.loading);
    state.loaded.store(false, std::memory_order_relaxed);
    state.handles.clear();
    // An empty optional, not an empty list, is what brings the row's files and symbols back.
    state.filesOverride.reset();
    state.symbolsOverride.clear();
}
