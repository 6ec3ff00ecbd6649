#pragma once
// The vendors' libraries that hardware components need, loaded at run time so that no
// deliverable links any of them: a host without them still loads the plug-in, and a
// component that needs a missing one takes its missing-driver path. One row per family
// names the files to load, in order, and the symbols its function table binds. Loading
// goes through the platform's library loader (never the working directory); a family's
// handles stay loaded for the process once all its files have loaded.
#include "platform/win/Library.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

enum class VendorFamily {
    ftdi,
    phidgets,
    ximea,
    labJack,
    owl,
    xinput,
    wiimote,
    hidapi,
    daq,
    zigbee,
    vlc,
};
constexpr size_t kVendorFamilyCount = 11;

struct VendorLibraryRow {
    VendorFamily family;
    // The files the original platform loads, for the texts that name them.
    std::span<const char* const> originalFiles;
    // The Linux files, loaded in this order.
    std::span<const char* const> files;
    // The message shown when a file is missing: its string id and the text it stands
    // for while the string table is empty (0: the family shows no message).
    int messageId;
    const char* messageText;
    // The names the family's function table binds, all or none.
    std::span<const char* const> symbols;
};

const VendorLibraryRow& GetVendorLibraryRow(VendorFamily family);

// Loads every file of the family and resolves every symbol of its row; true when all
// did. Any thread: loading is serialised per family, and a family that loaded answers
// without a lock afterwards. A failure is tried again on the next call.
bool LoadVendorLibrary(VendorFamily family);

// Fills table with the addresses of names, looked up in the family's loaded files in
// order; all or nothing: on any missing name, or when the family is not loaded, every
// entry is null and the answer false. table holds one entry per name.
bool BindVendorFunctions(VendorFamily family, std::span<const char* const> names, std::span<FARPROC> table);

// One address of a table BindVendorFunctions filled, as the type of the field it binds.
template <class F>
void TakeVendorFunction(F& target, FARPROC address)
{
    target = reinterpret_cast<F>(address);
}

// For tests: the family loads these files and checks these symbols instead of its row's,
// until ResetVendorLibraryFiles. Either forgets what the family had loaded (its handles
// stay in the process).
void SetVendorLibraryFiles(VendorFamily family, std::vector<std::string> files,
                           std::vector<std::string> symbols = {});
void ResetVendorLibraryFiles(VendorFamily family);
