// The stored body of a module.
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/ExportProgress.h"
#include "engine/modules/ModuleContents.h"
#include "platform/win/KeyState.h"
#include "base/RunMode.h"

#include <stdexcept>

namespace {

// Save writes this first, before the zoom, but Load starts at the zoom. The id must therefore
// already have been taken from the archive when Load is called.
constexpr SHORT kModuleTypeId = 1;
constexpr int kHostLoadingCode = 10;

// These bits belong to two separate bytes, which is why values repeat. The first two go into
// flagsA, the last two into flagsB. A module with a number and an error mark stores 3 in flagsA.
enum : BYTE {
    kHasModuleNumber = 0x01,
    kErrorMark = 0x02,
    kPropertiesPinned = 0x01,
    kExcludedFromExport = 0x02,
};

// PanelModeToSave picks one of these and ApplyPanelMode turns it back into pointers. Stored files
// hold the numbers, so they must not change.
enum : BYTE {
    kNoGui = 0,
    kPropertiesCurrent = 1,
    kPropertiesWithFrontPanel = 3,
    kFrontPanelCurrent = 254,
};

bool ShiftOrCtrlDown()
{
    // GetKeyState sets the top bit of its SHORT while a key is down, so a held key reads as
    // negative.
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
}

// The counter a module load heeds: none while Shift or Ctrl is held.
ExportProgress* LoadProgress(CInst* module)
{
    ExportProgress* progress = ProgressOf(module);
    return (progress && !ShiftOrCtrlDown()) ? progress : nullptr;
}

// One byte says whether a block follows. When it is 0 no block is in the archive and nothing more
// may be read. WritePrefab is the exact counterpart.
void ReadPrefab(CInstCustom* module, bool properties, CArchive& ar, int16_t fileVersion)
{
    BYTE on = 0;
    ar >> on;
    if (on)
        module->LoadPrefabBlock(properties, ar, fileVersion);
}

void WritePrefab(CInstCustom* module, bool properties, CArchive& ar)
{
    const bool on = properties ? module->IsPropertiesPrefabOn() : module->IsGuiPrefabOn();
    ar << BYTE(on ? 1 : 0);
    if (on)
        module->SavePrefabBlock(properties, ar);
}

} // namespace

// Reads fields in the order Save writes them. The archive carries no field names, so a change to
// one side needs the same change in the other, guarded by fileVersion where older data lacks the
// field.
void CInstCustom::Load(CArchive& ar, int16_t fileVersion)
{
    IEngineServices* engine = Engine();
    if (ExportProgress* progress = LoadProgress(this)) {
        if (progress->IsCancelled())
            return;
        progress->Step(true);
    }
    if (engine && IsFLStudioRunMode() && engine->GetHostCallback() && engine->GetHostCallbackData())
        engine->GetHostCallback()(engine->GetHostCallbackData(), kHostLoadingCode, nullptr);

    float offsetX = 0, offsetY = 0;
    ar >> m_zoom >> offsetX >> offsetY;
    m_viewOffset = Gdiplus::PointF(offsetX, offsetY);
    CString name;
    ar >> name;
    SetName(name);
    ReadPosition(ar, fileVersion);
    m_pContents->Load(ar, fileVersion);
    // Asked again because a cancel can arrive while the contents load. A nested CInstCustom that
    // returned at its own cancel check has left its bytes unread, so the panel data would be read
    // from the wrong position.
    if (ExportProgress* progress = LoadProgress(this); progress && progress->IsCancelled())
        return;
    ReadPanel(ar, fileVersion);
}

void CInstCustom::ReadPanel(CArchive& ar, int16_t fileVersion)
{
    INT width = 0, height = 0;
    BYTE flagsA = 0, panelMode = 0;
    ar >> width >> height >> flagsA;
    m_panelWidth = width;
    m_panelHeight = height;
    m_errorMark = (flagsA & kErrorMark) != 0;
    // The number is present only when its bit is set. Without the bit m_moduleNumber keeps the
    // value it had before the load.
    if (flagsA & kHasModuleNumber) {
        SHORT number = 0;
        ar >> number;
        m_moduleNumber = number;
    }
    ar >> panelMode;
    ReadPrefab(this, false, ar, fileVersion);
    ReadPrefab(this, true, ar, fileVersion);
    ApplyPanelMode(panelMode);
    BYTE flagsB = 0;
    ar >> flagsB;
    m_propertiesPinned = (flagsB & kPropertiesPinned) != 0;
    m_excludedFromExport = (flagsB & kExcludedFromExport) != 0;
    // The shifts have no presence flag. They are expected exactly when the properties panel is
    // current, so ApplyPanelMode must run first and must arrive at the same kind of panel that
    // Save saw.
    if (m_currentGui && m_currentGui->IsPropertiesGui())
        ar >> m_shiftX >> m_shiftY;

    ArrangeConnectors();
    // The loading state covers both resolve calls and is cleared on the exception path too, so a
    // failed load does not leave it switched on.
    SetTypesLoading(true);
    try {
        ResolveInputTypes();
        ResolveOutputTypes();
    } catch (...) {
        SetTypesLoading(false);
        throw;
    }
    SetTypesLoading(false);
    // In floats: a stored width may be as large as an int holds.
    SetSize(float(GetPanelWidth()) + 2.0f, float(GetPanelHeight()));

    // Archives below version 101 end here and have no attach byte.
    if (fileVersion < 101)
        return;
    BYTE attach = 0;
    ar >> attach;
    // The byte is consumed even when there is no synth, and then has no effect.
    if (attach && GetSynth())
        TrackNewInstance();
}

// Inverse of PanelModeToSave. Mode 1 leaves the remembered front panel null, mode 3 fills it, and
// any value other than 0, 1 and 3 selects the front panel.
void CInstCustom::ApplyPanelMode(BYTE mode)
{
    m_rememberedFrontPanel = nullptr;
    switch (mode) {
    case kNoGui:
        m_currentGui = nullptr;
        break;
    case kPropertiesCurrent:
    case kPropertiesWithFrontPanel:
        m_currentGui = GetPropertiesGui();
        if (mode == kPropertiesWithFrontPanel)
            m_rememberedFrontPanel = GetFrontPanelGui();
        CallEditHookRecursive();
        break;
    default:
        m_currentGui = GetFrontPanelGui();
        m_rememberedFrontPanel = m_currentGui;
        break;
    }
}

BYTE CInstCustom::PanelModeToSave() const
{
    if (!m_currentGui)
        return kNoGui;
    if (!const_cast<CInstModuleGui*>(m_currentGui)->IsPropertiesGui())
        return kFrontPanelCurrent;
    return m_rememberedFrontPanel ? kPropertiesWithFrontPanel : kPropertiesCurrent;
}

bool CInstCustom::AttachesAfterLoad()
{
    // With a synth, one input of fixed poly or mono kind is enough. Otherwise the answer depends
    // on the properties panel being current.
    if (GetSynth()) {
        for (CInstAllIn* input : m_moduleInputs) {
            if (input && input->IsFixedPolyMono())
                return true;
        }
    }
    return m_currentGui && m_currentGui->IsPropertiesGui();
}

void CInstCustom::Save(CArchive& ar)
{
    // Uses ProgressOf directly, so Shift and Ctrl, which make Load ignore the counter, have no
    // influence here. A cancelled save returns before writing a single byte of this module.
    if (ExportProgress* progress = ProgressOf(this)) {
        if (progress->IsCancelled())
            return;
        progress->Step(true);
    }
    ar << kModuleTypeId;
    ar << m_zoom << m_viewOffset.X << m_viewOffset.Y << GetName();
    WritePosition(ar);
    m_pContents->Save(ar);
    ar << INT(m_panelWidth) << INT(m_panelHeight);
    // Number 0 means no number: its bit stays clear and the SHORT below is omitted.
    const BYTE flagsA = BYTE((m_moduleNumber ? kHasModuleNumber : 0) | (m_errorMark ? kErrorMark : 0));
    ar << flagsA;
    if (m_moduleNumber)
        ar << SHORT(m_moduleNumber);
    ar << PanelModeToSave();
    WritePrefab(this, false, ar);
    WritePrefab(this, true, ar);
    ar << BYTE((m_propertiesPinned ? kPropertiesPinned : 0) | (m_excludedFromExport ? kExcludedFromExport : 0));
    if (m_currentGui && m_currentGui->IsPropertiesGui())
        ar << m_shiftX << m_shiftY;
    ar << BYTE(AttachesAfterLoad() ? 1 : 0);
}
