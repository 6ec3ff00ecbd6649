/*
 * Answers questions about a component's type, connectors and prefab parts through a plain pointer,
 * with a neutral value where there is nothing to ask. Connector queries go through the range tests
 * into ConnectorOf, which turns a combined index into an input or an output. The wireless tests
 * rest on GetTypeId, and the prefab getters on GetPrefabPart. Null is the one pointer state
 * tested, so a handle must not be asked anything after its component is deleted.
 */
#include "engine/handle/CInstHandle.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"

#include <algorithm>

namespace {

constexpr int kWirelessOut401 = 401;
constexpr int kWirelessIn = 402;
constexpr int kWirelessOut419 = 419;

} // namespace

CInstCustom* CInstHandle::Module() const
{
    // The cast is valid only behind the IsModule test; an empty handle and a component of another
    // kind both give null.
    return (inst && inst->IsModule()) ? static_cast<CInstCustom*>(inst) : nullptr;
}

CInstHandle CInstHandle::GetParent() const
{
    return CInstHandle(inst ? inst->GetParent() : nullptr);
}

int CInstHandle::IndexIn(const std::vector<CInstHandle>& handles) const
{
    // Equality looks at the component alone, so handles that differ in highlight still match.
    auto found = std::find(handles.begin(), handles.end(), *this);
    return found == handles.end() ? -1 : int(found - handles.begin());
}

int CInstHandle::GetTypeId() const
{
    // The id is read only when there is a type record. The 0 given otherwise equals none of the
    // wireless ids, so such a component never counts as wireless.
    return (inst && inst->GetTypeRecord()) ? inst->GetTypeId() : 0;
}

CString CInstHandle::GetName() const
{
    return inst ? inst->GetName() : CString();
}

bool CInstHandle::IsModule() const
{
    return Module() != nullptr;
}

bool CInstHandle::IsWireless() const
{
    return IsWirelessOut() || GetTypeId() == kWirelessIn;
}

bool CInstHandle::IsWirelessOut() const
{
    return IsWirelessOut401() || IsWirelessOut419();
}

bool CInstHandle::IsWirelessOut401() const
{
    return GetTypeId() == kWirelessOut401;
}

bool CInstHandle::IsWirelessOut419() const
{
    return GetTypeId() == kWirelessOut419;
}

bool CInstHandle::IsResizable() const
{
    return inst && inst->IsResizable();
}

// ---- Connectors --------------------------------------------------------------------------

int CInstHandle::GetInputCount() const
{
    return inst ? inst->GetInputCount() : 0;
}

int CInstHandle::GetOutputCount() const
{
    return inst ? inst->GetOutputCount() : 0;
}

int CInstHandle::GetConnectorCount() const
{
    return GetInputCount() + GetOutputCount();
}

bool CInstHandle::IsValidInputIndex(int input) const
{
    return input >= 0 && input < GetInputCount();
}

bool CInstHandle::IsOutputIndex(int index) const
{
    // With 3 inputs and 2 outputs, 3 and 4 are outputs; 2 is still an input and 5 names nothing.
    return index >= GetInputCount() && index < GetConnectorCount();
}

CConnectorBase* CInstHandle::ConnectorOf(int index) const
{
    // The range tests also stand in for a null check: an empty handle has counts of 0, so no index
    // gets as far as using inst.
    if (IsValidInputIndex(index))
        return inst->GetInputConnector(int16_t(index));
    // The component numbers its outputs from 0, so the input count is taken off: with 3 inputs,
    // combined index 4 is output 1.
    if (IsOutputIndex(index))
        return inst->GetOutputConnector(int16_t(index - GetInputCount()));
    return nullptr;
}

bool CInstHandle::IsInputLinked(int input) const
{
    // The input test comes first because IsConnectorLinked would also accept the combined index of
    // an output.
    return IsValidInputIndex(input) && IsConnectorLinked(input);
}

bool CInstHandle::IsConnectorLinked(int index) const
{
    const CConnectorBase* connector = ConnectorOf(index);
    return connector && connector->GetLinkCount() > 0;
}

int CInstHandle::GetConnectorType(int index) const
{
    const CConnectorBase* connector = ConnectorOf(index);
    // 0 stands for no connector here, and GetInputType and GetOutputType give the same for an
    // index on the wrong side.
    return connector ? connector->GetType() : 0;
}

int CInstHandle::GetInputType(int input) const
{
    return IsValidInputIndex(input) ? GetConnectorType(input) : 0;
}

int CInstHandle::GetOutputType(int index) const
{
    // Expects the combined index, not the output's own number: with 3 inputs the first output is
    // asked for as 3, and 0 gives 0.
    return IsOutputIndex(index) ? GetConnectorType(index) : 0;
}

// ---- Prefab parts ------------------------------------------------------------------------

CInstHandle CInstHandle::GetPrefabPart(ModulePrefabPart part) const
{
    // The pointer is passed on without a test, null or no module included, so ModulePrefabPartOf
    // has to cope with both; a null answer becomes an empty handle.
    return CInstHandle(ModulePrefabPartOf(inst, part));
}

CInstHandle CInstHandle::GetGuiPrefabGui() const
{
    return GetPrefabPart(ModulePrefabPart::guiPrefabGui);
}

CInstHandle CInstHandle::GetPropertiesPrefabGui() const
{
    return GetPrefabPart(ModulePrefabPart::propertiesPrefabGui);
}

CInstHandle CInstHandle::GetGuiPrefabWirelessIn() const
{
    return GetPrefabPart(ModulePrefabPart::guiPrefabWirelessIn);
}

CInstHandle CInstHandle::GetGuiPrefabWirelessOut() const
{
    return GetPrefabPart(ModulePrefabPart::guiPrefabWirelessOut);
}

CInstHandle CInstHandle::GetPropertiesPrefabWirelessOut() const
{
    return GetPrefabPart(ModulePrefabPart::propertiesPrefabWirelessOut);
}
