/*
 * Settles which types the connectors of a multi-type component carry. A derived class supplies a
 * table of permitted rows, inputs first and outputs after them; AdaptConnectorTypes collects a
 * desired type per connector, and SelectTypeCombination applies the best matching row to all of
 * them. Connectors in m_fixedInputs and m_fixedOutputs hold a chosen type and weigh more, but
 * leave the list when the winning row overrides them. Loading, attaching, property updates and
 * type choices all use this selection.
 */
#include "components/data/primitives/CInstAllBase.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/StoredCount.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void EraseFirst(std::vector<int>& list, int value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

} // namespace

int TypeCombinationTable::At(int row, int k) const
{
    // The cells lie row after row: with width 3, row 2 and column 1 is cell 7. Columns past the
    // width read as ctTemplate, so surplus connectors end up with that type; the row itself is not
    // checked.
    return k < width ? cells[row * width + k] : ctTemplate;
}

CInstAllBase::CInstAllBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

std::vector<int> CInstAllBase::AllowedTypesAt(int position) const
{
    const TypeCombinationTable table = GetTypeCombinations();
    std::vector<int> types;
    if (position >= table.width)
        return types;
    for (int row = 0; row < table.rows; ++row) {
        const int t = table.At(row, position);
        if (!Contains(types, t))
            types.push_back(t);
    }
    // Puts ctTemplate first and the rest in ascending order. Two ctTemplate values compare false,
    // as a strict order requires.
    std::sort(types.begin(), types.end(), [](int a, int b) {
        if (a == ctTemplate || b == ctTemplate)
            return a == ctTemplate && b != ctTemplate;
        return a < b;
    });
    return types;
}

bool CInstAllBase::IsAllowedAt(int position, int type) const
{
    const TypeCombinationTable table = GetTypeCombinations();
    if (position >= table.width)
        return false;
    for (int row = 0; row < table.rows; ++row) {
        if (table.At(row, position) == type)
            return true;
    }
    return false;
}

std::vector<int> CInstAllBase::GetAllowedInputTypes(int16_t index)
{
    if (index < 0 || index >= GetInputCount())
        return {};
    return AllowedTypesAt(index);
}

std::vector<int> CInstAllBase::GetAllowedOutputTypes(int16_t index)
{
    if (index < 0 || index >= GetOutputCount())
        return {};
    // Outputs follow the inputs in a row: with two inputs, output 0 is position 2.
    return AllowedTypesAt(GetInputCount() + index);
}

// With adopt, each connector that is not fixed takes the type of its link, or ctTemplate where the
// table does not permit that type; without it the held types are the wish. The result is true if a
// type was changed on the way, even if the selection then put the old one back.
bool CInstAllBase::AdaptConnectorTypes(bool adopt, int cause)
{
    const int inputs = GetInputCount();
    std::vector<int> desired;
    desired.reserve(size_t(inputs + GetOutputCount()));
    bool changed = false;
    auto want = [&](CConnectorBase* c, int position, bool fixed, int linkedType) {
        if (fixed || !adopt) {
            desired.push_back(c->GetType());
            return;
        }
        const int t = IsAllowedAt(position, linkedType) ? linkedType : int(ctTemplate);
        changed |= t != c->GetType();
        c->SetType(t);
        desired.push_back(t);
    };
    for (int i = 0; i < inputs; ++i) {
        CConnectorIn* c = m_inputs[size_t(i)];
        const bool fixed = Contains(m_fixedInputs, i);
        // The link is asked only when its type will be used; the 0 is never read.
        want(c, i, fixed, (fixed || !adopt) ? 0 : c->GetLinkedType());
    }
    for (int j = 0; j < GetOutputCount(); ++j) {
        CConnectorOut* c = m_outputs[size_t(j)];
        const bool fixed = Contains(m_fixedOutputs, j);
        want(c, inputs + j, fixed, (fixed || !adopt) ? 0 : c->L2R_GetConnectedType(NextTriggerId()));
    }
    // The selection must stand first: after || it would be skipped whenever adoption had already
    // changed something.
    return SelectTypeCombination(desired, cause) || changed;
}

bool CInstAllBase::SelectTypeCombination(const std::vector<int>& desired, int cause)
{
    const int inputs = GetInputCount();
    const int count = inputs + GetOutputCount();
    // Example with kNumericTypes: input 0 fixed at 2, input 1 holding 23, the output holding 2.
    // Rows {2, 2, 2} and {2, 23, 23} both score 13, and the earlier one wins. If input 1 is the
    // cause, the second scores 60 and wins.
    auto weight = [&](int k) {
        if (k >= int(desired.size()))
            return 0;
        if (desired[size_t(k)] == ctTemplate)
            return 1;
        if (k == cause)
            return 50;
        const bool fixed = k < inputs ? Contains(m_fixedInputs, k) : Contains(m_fixedOutputs, k - inputs);
        return fixed ? 10 : 3;
    };
    const TypeCombinationTable table = GetTypeCombinations();
    int best = -1;
    // Starting below zero lets the first row win even with score 0. Only an empty table leaves
    // best at -1, and then every connector becomes ctTemplate.
    int bestScore = -1;
    for (int row = 0; row < table.rows; ++row) {
        int score = 0;
        for (int k = 0; k < count && k < int(desired.size()); ++k) {
            if (table.At(row, k) == desired[size_t(k)])
                score += weight(k);
        }
        // The strict comparison keeps the earliest of equal rows, so the order of rows in a table
        // matters.
        if (score > bestScore) {
            bestScore = score;
            best = row;
        }
    }
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        const bool isInput = k < inputs;
        CConnectorBase* c = isInput ? static_cast<CConnectorBase*>(m_inputs[size_t(k)])
                                    : m_outputs[size_t(k - inputs)];
        const int t = best >= 0 ? table.At(best, k) : int(ctTemplate);
        if (t == c->GetType())
            continue;
        // A connector whose type is overridden is no longer fixed, so the next adaptation may
        // follow its link.
        EraseFirst(isInput ? m_fixedInputs : m_fixedOutputs, isInput ? k : k - inputs);
        c->SetType(t);
        changed = true;
    }
    return changed;
}

void CInstAllBase::SettleHeldTypes()
{
    // The cause -1 matches no position, so no connector gets the weight of 50.
    if (AdaptConnectorTypes(false, -1))
        OnTypesChanged(NextTriggerId());
}

void CInstAllBase::OnAttach() { SettleHeldTypes(); }

void CInstAllBase::UpdateConnectorProperties(CConnectorBase* connector, bool fixed)
{
    if (fixed) {
        // A fixed connector keeps its type, but the others may not have settled yet (a
        // component never loaded nor attached).
        SettleHeldTypes();
        return;
    }
    // Read before the reset below. If the link has gone, adoption finds ctTemplate already set and
    // may report no change, and only this comparison reveals it.
    const int before = connector->GetType();
    connector->SetType(ctTemplate);
    const bool changed = AdaptConnectorTypes(true, -1);
    if (changed || connector->GetType() != before)
        OnTypesChanged(NextTriggerId());
}

void CInstAllBase::UpdateInputProperties(int16_t input)
{
    if (input < 0 || input >= GetInputCount())
        return;
    UpdateConnectorProperties(m_inputs[size_t(input)], Contains(m_fixedInputs, input));
}

void CInstAllBase::UpdateOutputProperties(int16_t output)
{
    if (output < 0 || output >= GetOutputCount())
        return;
    UpdateConnectorProperties(m_outputs[size_t(output)], Contains(m_fixedOutputs, output));
}

void CInstAllBase::ChooseType(CConnectorBase* connector, int position, int type,
                              bool (CInst::*settable)(int), std::vector<int>& fixed, int index)
{
    // The call through the member pointer is virtual, so the derived class decides.
    if (!(this->*settable)(index) || !IsAllowedAt(position, type))
        return;
    const int before = connector->GetType();
    connector->SetType(type);
    // The list is updated before adapting, so a fixed choice is not replaced by the link's type.
    // Choosing ctTemplate frees the connector to follow its link again.
    if (type == ctTemplate)
        std::erase(fixed, index);
    else if (!Contains(fixed, index))
        fixed.push_back(index);
    // Passing the position as cause gives the choice 50 points, more than two other fixed
    // connectors can reach together (20).
    const bool changed = AdaptConnectorTypes(true, position);
    if (!changed && connector->GetType() == before)
        return;
    const CallId id = NextTriggerId();
    OnTypesChanged(id);
    FireOutput(id);
}

void CInstAllBase::SetInputType(int index, int type)
{
    if (index < 0 || index >= GetInputCount())
        return;
    ChooseType(m_inputs[size_t(index)], index, type, &CInst::IsInputTypeSettable, m_fixedInputs,
               index);
}

void CInstAllBase::SetOutputType(int index, int type)
{
    if (index < 0 || index >= GetOutputCount())
        return;
    ChooseType(m_outputs[size_t(index)], GetInputCount() + index, type,
               &CInst::IsOutputTypeSettable, m_fixedOutputs, index);
}

void CInstAllBase::FixInputType(int index, int type)
{
    if (CConnectorIn* c = GetInputConnector(int16_t(index))) {
        // The type is neither checked against the table nor spread to the other connectors; that
        // waits for a later selection.
        c->SetType(type);
        if (!Contains(m_fixedInputs, index))
            m_fixedInputs.push_back(index);
    }
}

void CInstAllBase::ApplyLegacyPreset(int createdTypeId, std::span<const LegacyTypePreset> presets)
{
    // An id without a preset leaves both the types and m_loadsTypes as they were.
    for (const LegacyTypePreset& preset : presets) {
        if (preset.typeId != createdTypeId)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (preset.inputTypes[i] != 0)
                FixInputType(i, preset.inputTypes[i]);
        }
        m_loadsTypes = preset.loadsTypes;
        return;
    }
}

void CInstAllBase::ReadShortTypeBlock(CArchive& ar)
{
    BYTE fix = 0;
    INT type = 0;
    // One flag and one type serve all connectors; those whose column does not permit the type keep
    // their own. The flag can fix inputs only.
    ar >> fix >> type;
    for (int i = 0; i < GetInputCount(); ++i) {
        if (!IsAllowedAt(i, type))
            continue;
        m_inputs[size_t(i)]->SetType(type);
        if (fix != 0 && IsInputTypeSettable(i))
            m_fixedInputs.push_back(i);
    }
    for (int j = 0; j < GetOutputCount(); ++j) {
        if (IsAllowedAt(GetInputCount() + j, type))
            m_outputs[size_t(j)]->SetType(type);
    }
}

void CInstAllBase::ReadFullTypeBlock(CArchive& ar)
{
    auto readTypes = [&](auto& connectors, int offset) {
        const int count = ReadStoredCount(ar, 4);
        for (int k = 0; k < count; ++k) {
            INT type = 0;
            // Read even when it cannot be used, so the archive stays in step: with a stored count
            // of 3 and two inputs, the third value is read and dropped.
            ar >> type;
            if (k < int(connectors.size()) && IsAllowedAt(offset + k, type))
                connectors[size_t(k)]->SetType(type);
        }
    };
    auto readFixed = [&](std::vector<int>& fixed, int connectors, bool (CInst::*settable)(int)) {
        const int count = ReadStoredCount(ar, 4);
        for (int k = 0; k < count; ++k) {
            INT index = 0;
            ar >> index;
            if (index >= 0 && index < connectors && (this->*settable)(index))
                fixed.push_back(index);
        }
    };
    // The order of these four lists must match SaveBin.
    readTypes(m_inputs, 0);
    readTypes(m_outputs, GetInputCount());
    readFixed(m_fixedInputs, GetInputCount(), &CInst::IsInputTypeSettable);
    readFixed(m_fixedOutputs, GetOutputCount(), &CInst::IsOutputTypeSettable);
}

void CInstAllBase::LoadConnectorTypes(CArchive& ar, int16_t fileVersion)
{
    // Drops what a preset fixed in the constructor; the connectors keep those types, but only the
    // stored lists can fix them again.
    m_fixedInputs.clear();
    m_fixedOutputs.clear();
    // Version 148 reads the full block, 147 the short one, and 127 nothing at all.
    if (fileVersion >= 148)
        ReadFullTypeBlock(ar);
    else if (fileVersion >= 128)
        ReadShortTypeBlock(ar);
    // The types read one by one need not form a permitted row together, so a row is selected here.
    AdaptConnectorTypes(false, -1);
}

void CInstAllBase::LoadConnectorTypesAfter(CArchive& ar, int16_t fileVersion, int16_t lastVersionWithout)
{
    if (fileVersion > lastVersionWithout)
        LoadConnectorTypes(ar, fileVersion);
    else
        AdaptConnectorTypes(false, -1);
}

void CInstAllBase::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (m_loadsTypes)
        LoadConnectorTypes(ar, fileVersion);
    else
        AdaptConnectorTypes(false, -1);
}

// Writes the full block whatever m_loadsTypes says, each list preceded by its count.
void CInstAllBase::SaveBin(CArchive& ar)
{
    auto writeTypes = [&](const auto& connectors) {
        ar << INT(connectors.size());
        for (const auto* c : connectors)
            ar << INT(c->GetType());
    };
    auto writeList = [&](const std::vector<int>& list) {
        ar << INT(list.size());
        for (int index : list)
            ar << INT(index);
    };
    writeTypes(m_inputs);
    writeTypes(m_outputs);
    writeList(m_fixedInputs);
    writeList(m_fixedOutputs);
}
