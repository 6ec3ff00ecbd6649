/*
 * Tries to load a vendor family's files and, on failure, decides whether the user hears of it. The
 * public probes all go through Probe, which keeps one process-wide flag per family.
 * LoadVendorLibrary is asked on every call, so the flag affects only the message and not the
 * answer.
 */
#include "components/hardware/DriverProbes.h"

#include "components/hardware/VendorLibrary.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <array>
#include <atomic>
#include <string>

namespace {

std::atomic<bool>& WarnedFlag(VendorFamily family)
{
    static std::array<std::atomic<bool>, kVendorFamilyCount> flags{};
    return flags[size_t(family)];
}

bool Probe(VendorFamily family, bool warn, bool once)
{
    if (LoadVendorLibrary(family))
        return true;
    if (!warn)
        return false;
    // The exchange stands before the once test, so a probe without once also sets the flag, and a
    // later one with once stays silent.
    if (WarnedFlag(family).exchange(true) && once)
        return false;
    const VendorLibraryRow& row = GetVendorLibraryRow(family);
    if (row.messageText) {
        // The task owns its copy of the text, since it may run after this function has returned.
        std::string text = row.messageText;
        PostToUiThread([text = std::move(text)] { AfxMessageBox(text.c_str(), MB_OK); });
    }
    return false;
}

} // namespace

bool CheckFtdiDll(bool warn, bool once) { return Probe(VendorFamily::ftdi, warn, once); }
bool CheckLabJackDlls(bool warn, bool once) { return Probe(VendorFamily::labJack, warn, once); }
bool CheckOwlDlls(bool warn, bool once) { return Probe(VendorFamily::owl, warn, once); }
bool CheckPhidgetsDll(bool warn, bool once) { return Probe(VendorFamily::phidgets, warn, once); }
bool CheckXInputDll(bool warn, bool once) { return Probe(VendorFamily::xinput, warn, once); }
bool CheckXimeaDll(bool warn, bool once) { return Probe(VendorFamily::ximea, warn, once); }
bool CheckZBDeviceDll(bool warn, bool once) { return Probe(VendorFamily::zigbee, warn, once); }

void ResetDriverProbeWarnings()
{
    for (size_t i = 0; i < kVendorFamilyCount; ++i)
        WarnedFlag(VendorFamily(i)).store(false);
}
