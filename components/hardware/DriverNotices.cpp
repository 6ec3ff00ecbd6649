/*
 * Walks the components of a module, nested modules included, and shows one dialog for each needed
 * library family that is neither hidden nor already announced. Two bit masks run through the whole
 * recursion: pending prevents a second announcement, hide collects what the user ticked.
 * CheckDriverDllsOf starts both from the stored option, so a family hidden earlier counts as
 * handled from the outset, and it writes the option back if hide changed.
 */
#include "components/hardware/DriverNotices.h"

#include "base/COptions.h"
#include "components/hardware/CDLLWarningDlg.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/DriverNoticeSeam.h"
#include "engine/modules/ModuleContents.h"

namespace {

// The OR of the bits in kNotices; a new row needs its bit added here, or the walk could stop
// before that family was considered.
constexpr int kAllFamilies = 0x1FF;

// In ascending bit order, the order in which one component's notices appear.
constexpr DriverNoticeRow kNotices[] = {
    {0x001, 7503, "This module uses the vision components, which need the OpenCV libraries.",
     "https://packages.debian.org/libopencv-dev"},
    {0x002, 7505, "This module uses Phidgets devices, which need the Phidgets library (libphidget21).",
     "https://www.phidgets.com/"},
    {0x004, 7507, "This module uses game controllers, which need the SDL2 library (libsdl2-2.0-0).",
     "https://packages.debian.org/libsdl2-2.0-0"},
    {0x008, 7506, "This module uses video streams, which need the VLC library (libvlc5).",
     "https://packages.debian.org/libvlc5"},
    {0x010, 7501, "This module uses LabJack devices, which need the LabJack libraries.",
     "https://labjack.com/"},
    {0x020, 7508, "This module uses XIMEA cameras, which need the XIMEA library (libm3api).",
     "https://www.ximea.com/"},
    {0x040, 7502, "This module uses ZigBee devices, which need the Netvox libraries.", ""},
    {0x080, 7504, "This module uses the OWL energy monitor, which needs its bridge libraries.", ""},
    {0x100, 7500, "This module uses DMX output, which needs the FTDI library (libftdi1-2).",
     "https://packages.debian.org/libftdi1-2"},
};

void ShowComponentNotices(int needed, int& pending, int& hide)
{
    for (const DriverNoticeRow& row : kNotices) {
        if (!(needed & row.bit))
            continue;
        CDLLWarningDlg dialog(row.templateId);
        dialog.DoModal();
        if (dialog.m_doNotShowAgain > 0)
            hide |= row.bit;
        pending |= row.bit;
    }
}

} // namespace

const DriverNoticeRow* FindDriverNotice(int templateId)
{
    for (const DriverNoticeRow& row : kNotices) {
        if (row.templateId == templateId)
            return &row;
    }
    return nullptr;
}

void ShowDriverNotices(CInstCustom* module, int& pending, int& hide)
{
    if (!module)
        return;
    for (CInst* component : module->GetContents().GetComponents()) {
        if ((pending & kAllFamilies) == kAllFamilies)
            return;
        if (!component)
            continue;
        // A nested module is not asked for a mask of its own, only its contents are. If the cast
        // fails, the null check at the top of the nested call ends that branch.
        if (component->IsModule())
            ShowDriverNotices(dynamic_cast<CInstCustom*>(component), pending, hide);
        else
            ShowComponentNotices(component->GetRequiredLibraryMask() & ~pending, pending, hide);
    }
}

bool CheckDriverDllsOf(CInstCustom* module)
{
    COptions& options = GetOptions();
    int pending = options.hiddenDllWarnings;
    int hide = pending;
    ShowDriverNotices(module, pending, hide);
    if (hide != options.hiddenDllWarnings) {
        options.hiddenDllWarnings = hide;
        options.Save();
    }
    // Earlier choices count too: with a stored mask of 0x004 and no component needing anything,
    // pending stays 4 and the result is true.
    return pending > 0;
}

void InstallDriverNotices() { InstallDriverNoticeWalk(&CheckDriverDllsOf); }
