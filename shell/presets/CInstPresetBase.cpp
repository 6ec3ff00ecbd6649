/*
 * Holds the shared behaviour of components that take part in presets: loading a record through a
 * stage, translating between value elements and host parameter indices, reading inputs and keeping
 * the order. Both staging methods return null here, so loading changes nothing unless a derived
 * class overrides them.
 */
#include "shell/presets/CInstPresetBase.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "shell/presets/PresetInputs.h"
#include "shell/presets/PresetTextReader.h"

void CInstPresetBase::LoadChunkData(CArchive& ar, bool currentOnly)
{
    // An exception while staging leaves before Apply, so the old values stay.
    if (std::unique_ptr<PresetStage> stage = StageChunkData(ar, currentOnly))
        stage->Apply();
}

std::unique_ptr<PresetStage> CInstPresetBase::StageChunkData(CArchive&, bool)
{
    return nullptr;
}

std::unique_ptr<PresetStage> CInstPresetBase::StageReset(bool)
{
    return nullptr;
}

void CInstPresetBase::L2R_GetPresetInsts(InstList* list, int16_t)
{
    if (list && IsInPreset())
        list->push_back(this);
}

void CInstPresetBase::L2R_SetLock(int lock, int16_t)
{
    // Compared before narrowing, since a lock of 256 cast directly to BYTE would become 0.
    m_lock = BYTE(lock != 0);
}

int32_t CInstPresetBase::GetHostIndex(int32_t element)
{
    if (m_firstHostIndex < 0)
        return -1;
    // An element out of range falls back to the first index: with first index 10 and 4 values,
    // element 2 gives 12 and element 7 gives 10.
    if (element < 0 || element >= GetValueCount())
        return m_firstHostIndex;
    return m_firstHostIndex + element;
}

int32_t CInstPresetBase::GetElementIndex(int32_t hostIndex)
{
    if (m_firstHostIndex < 0)
        return -1;
    // Subtracted in 64 bits so that extreme indices cannot overflow. With first index 10 and 4
    // values, 12 gives 2, 20 is held to 3 and 9 gives -1.
    int64_t element = int64_t(hostIndex) - m_firstHostIndex;
    if (element >= GetValueCount())
        element = int64_t(GetValueCount()) - 1;
    return element < 0 ? -1 : int32_t(element);
}

bool CInstPresetBase::InputLinked(int input)
{
    return preset_inputs::Linked(*this, input);
}

float CInstPresetBase::InputFloat(int input)
{
    return preset_inputs::Float(*this, input);
}

int CInstPresetBase::InputInt(int input)
{
    return preset_inputs::Int(*this, input);
}

bool CInstPresetBase::InputBoolean(int input)
{
    return preset_inputs::Boolean(*this, input);
}

bool CInstPresetBase::InputFlag(int input)
{
    return !InputLinked(input) || InputBoolean(input);
}

CString CInstPresetBase::InputText(int input)
{
    return preset_inputs::Text(*this, input);
}

void CInstPresetBase::Fire(int output, CallId id)
{
    if (CConnectorOut* out = GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

bool CInstPresetBase::AnnouncesChanges()
{
    IEngineServices* synth = Engine();
    return !synth || synth->GetSilentProgramChanges() == 0;
}

void CInstPresetBase::ReadOrder(CArchive& ar, int16_t fileVersion)
{
    // Below version 83 nothing is read from the archive and m_order keeps its value.
    if (fileVersion > 146) {
        ar >> m_order;
    } else if (fileVersion >= 83) {
        INT order = 0;
        ar >> order;
        m_order = float(order);
    }
}

void CInstPresetBase::SetOrder(float order)
{
    m_order = order;
    if (IEngineServices* synth = Engine())
        synth->RefreshPresetManagers();
}

void CInstPresetBase::Refuse()
{
    throw CArchiveException(CArchiveException::badIndex);
}

void CInstPresetBase::RefuseRow()
{
    throw PresetTextRefused();
}
