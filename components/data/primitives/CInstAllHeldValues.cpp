/*
 * Four components that answer a value pull from a copy they hold. The typed getters go through
 * Held, which checks the output's type, lets the class refresh the copy and then hands the value
 * out. The change detector and the sample switch take the copy on triggers, the detector also when
 * its types change. The last-triggered switch takes it on a trigger, and on a pull while nothing
 * is held; the Boolean select takes it at the first pull of a new call id. Loading settles the
 * connector types first, because the stored form of a held value depends on them.
 */
#include "components/data/primitives/CInstAllHeldValues.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"

namespace {

constexpr int kChangedTypes[][2] = {
    {20, 20}, {2, 2}, {3, 3}, {1, 1}, {15, 15}, {13, 13}, {8, 8}, {23, 23}, {24, 24}, {33, 33},
};
constexpr int kLSwitchTypes[][3] = {
    {20, 20, 20}, {2, 2, 2},    {3, 3, 3},    {1, 1, 1},    {15, 15, 15},
    {13, 13, 13}, {8, 8, 8},    {23, 23, 23}, {24, 24, 24}, {33, 33, 33},
};
// Columns are input 0, input 1 and the output. The middle one is the same in every row, so input 0
// and the output decide the choice.
constexpr int kTSwitchTypes[][3] = {
    {20, 9, 20}, {2, 9, 2}, {3, 9, 3}, {1, 9, 1}, {15, 9, 15},
    {13, 9, 13}, {8, 9, 8}, {23, 9, 23}, {24, 9, 24}, {33, 9, 33},
};
// Columns are input 0, input 1, the selector and the output; the selector's type never varies.
constexpr int kSelectTypes[][4] = {
    {20, 20, 15, 20}, {2, 2, 15, 2},    {3, 3, 15, 3},    {1, 1, 15, 1},    {15, 15, 15, 15},
    {13, 13, 15, 13}, {8, 8, 15, 8},    {23, 23, 15, 23}, {24, 24, 15, 24}, {33, 33, 15, 33},
};

// Id 93 presets type 3 on input 0 and leaves input 1 open. The one row starting with 3 is {3, 3,
// 3}, so input 1 and the output follow.
constexpr LegacyTypePreset kLSwitchPresets[] = {
    {93, {3, 0}, true},    {97, {2, 0}, true},    {125, {1, 0}, true},   {404, {13, 0}, true},
    {450, {23, 0}, true},  {1016, {24, 0}, true}, {1017, {33, 0}, true},
};
constexpr LegacyTypePreset kTSwitchPresets[] = {
    {90, {3, 0}, true},   {100, {2, 0}, true},  {104, {1, 0}, true},  {129, {8, 0}, true},
    {496, {23, 0}, true}, {497, {24, 0}, true}, {498, {33, 0}, true},
};
constexpr LegacyTypePreset kSelectPresets[] = {
    {94, {1, 1}, true}, {101, {2, 2}, true}, {293, {3, 3}, true},
};

// Versions that stored the form of 147.
int16_t AsStored(int16_t version, int16_t lastAlias)
{
    // The last alias differs by class: with 149, version 149 is read as 147 and 150 stays 150.
    return version >= 148 && version <= lastAlias ? int16_t(147) : version;
}

} // namespace

// ---- Answering from the held value ----------------------------------------------------

template <class T> T* CInstAllHeldValueBase::Held(CallId id, int16_t output, int type)
{
    if (!OutputIs(output, type))
        return nullptr;
    // The refresh comes after the type check, so a pull in the wrong type neither reads an input
    // nor changes the copy.
    RefreshForPull(id);
    return m_held.As<T>();
}

float CInstAllHeldValueBase::R2L_GetFloat(CallId id, int16_t output)
{
    const float* v = Held<float>(id, output, ctFloat);
    return v ? *v : 0.0f;
}

int CInstAllHeldValueBase::R2L_GetInt(CallId id, int16_t output)
{
    const int32_t* v = Held<int32_t>(id, output, ctInt);
    return v ? *v : 0;
}

CString CInstAllHeldValueBase::R2L_GetString(CallId id, int16_t output)
{
    const CString* v = Held<CString>(id, output, ctString);
    return v ? *v : CString();
}

bool CInstAllHeldValueBase::R2L_GetBoolean(CallId id, int16_t output)
{
    const uint8_t* v = Held<uint8_t>(id, output, ctBoolean);
    return v && *v != 0;
}

Gdiplus::ARGB* CInstAllHeldValueBase::R2L_GetColor(CallId id, int16_t output)
{
    // From here on the getters pass on the pointer from the held value, where Float, Int and
    // String return a copy. A later capture can change what the caller sees through it.
    return Held<Gdiplus::ARGB>(id, output, ctColour);
}

Gdiplus::RectF* CInstAllHeldValueBase::R2L_GetArea(CallId id, int16_t output)
{
    return Held<Gdiplus::RectF>(id, output, ctArea);
}

std::vector<float>* CInstAllHeldValueBase::R2L_GetFloatArray(CallId id, int16_t output)
{
    return Held<std::vector<float>>(id, output, ctFloatArray);
}

std::vector<int>* CInstAllHeldValueBase::R2L_GetIntArray(CallId id, int16_t output)
{
    return Held<std::vector<int>>(id, output, ctIntArray);
}

std::vector<CString>* CInstAllHeldValueBase::R2L_GetStringArray(CallId id, int16_t output)
{
    return Held<std::vector<CString>>(id, output, ctStringArray);
}

void CInstAllHeldValueBase::SaveHeld(CArchive& ar)
{
    m_held.Save(ar, InputType(0));
}

void CInstAllHeldValueBase::LoadHeld(CArchive& ar)
{
    m_held.Load(ar, InputType(0));
}

// ---- Change detector -------------------------------------------------------------------

CInstAllChanged::CInstAllChanged(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllHeldValueBase(typeId, synth, parent, x, y)
{
}

TypeCombinationTable CInstAllChanged::GetTypeCombinations() const
{
    return MakeTypeTable(kChangedTypes);
}

void CInstAllChanged::L2R_TriggerId(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    // Capture stores the value and also reports whether it differed. For inputs 5, 5, 6 after a
    // held 4, the first and third triggers go on and the second ends here.
    if (!in || !m_held.Capture(in, id))
        return;
    // The trigger goes on under a renewed id, so components that act once per call id take it as a
    // new one.
    RenewCallId(&id);
    FireOutput(id);
}

void CInstAllChanged::OnTypesChanged(CallId id)
{
    // A silent copy, so that the next trigger compares with the value of the new type.
    if (CConnectorIn* in = GetInputConnector(0))
        m_held.Capture(in, id);
}

void CInstAllChanged::LoadBin(CArchive& ar, int16_t fileVersion)
{
    const int16_t version = AsStored(fileVersion, 149);
    LoadConnectorTypes(ar, version);
    // Older bodies hold no value after the types; reading one would consume bytes that belong to
    // whatever follows.
    if (version >= 132)
        LoadHeld(ar);
}

void CInstAllChanged::SaveBin(CArchive& ar)
{
    CInstAllBase::SaveBin(ar);
    SaveHeld(ar);
}

// ---- Sample switch ---------------------------------------------------------------------

CInstAllTSwitch::CInstAllTSwitch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllHeldValueBase(1053, synth, parent, x, y)
{
    // The base is given 1053 for every id, so the preset must be looked up by the id passed in.
    ApplyLegacyPreset(typeId, kTSwitchPresets);
}

TypeCombinationTable CInstAllTSwitch::GetTypeCombinations() const
{
    return MakeTypeTable(kTSwitchTypes);
}

void CInstAllTSwitch::L2R_TriggerId(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(0);
    // A trigger at input 0 ends here: its new value stays unseen until input 1 is triggered.
    if (input != 1 || !in)
        return;
    m_held.Capture(in, id);
    RenewCallId(&id);
    FireOutput(id);
}

void CInstAllTSwitch::LoadBin(CArchive& ar, int16_t fileVersion)
{
    const int16_t version = AsStored(fileVersion, 150);
    // This must come first: input 0's settled type decides the branch below and the form LoadHeld
    // reads. An Area from version 127 has no stored value, so the copy is merely prepared for that
    // type.
    LoadConnectorTypes(ar, version);
    // Areas were stored from version 128 on.
    if (InputType(0) == ctArea && version < 128)
        m_held.Prepare(ctArea);
    else
        LoadHeld(ar);
}

void CInstAllTSwitch::SaveBin(CArchive& ar)
{
    CInstAllBase::SaveBin(ar);
    SaveHeld(ar);
}

// ---- Last-triggered switch ---------------------------------------------------------------

CInstAllLSwitch::CInstAllLSwitch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllHeldValueBase(1054, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kLSwitchPresets);
}

TypeCombinationTable CInstAllLSwitch::GetTypeCombinations() const
{
    return MakeTypeTable(kLSwitchTypes);
}

void CInstAllLSwitch::LatchInput(CallId id, int input)
{
    if (input != 0 && input != 1)
        return;
    if (CConnectorIn* in = GetInputConnector(int16_t(input)))
        m_held.Latch(in, id);
}

void CInstAllLSwitch::L2R_TriggerId(CallId id, int16_t input)
{
    // Id 7 passes at input 0, stops when repeated there, but passes at input 1 because the
    // selection changes. The id check stands first so that it runs for every trigger and notes the
    // id.
    if (!CheckNewCallId(id, &m_lastCallId) && input == m_selectedInput)
        return;
    // A trigger that returns during the send stops before it can change the selection or the copy.
    if (m_reentryGuard != 0)
        return;
    m_selectedInput = uint8_t(input);
    LatchInput(id, input);
    RenewCallId(&id);
    if (!NeedsReentryGuard()) {
        FireOutput(id);
        return;
    }
    ++m_reentryGuard;
    FireOutput(id);
    --m_reentryGuard;
}

void CInstAllLSwitch::RefreshForPull(CallId id)
{
    // The body stores which input was selected but not its value, so a pull that finds nothing
    // held latches from that input. Once something is held, pulls do not latch again.
    if (m_held.GetKind() == CHeldValue::Kind::none)
        LatchInput(id, m_selectedInput);
}

void CInstAllLSwitch::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadConnectorTypes(ar, fileVersion);
    ar >> m_selectedInput;
}

void CInstAllLSwitch::SaveBin(CArchive& ar)
{
    CInstAllBase::SaveBin(ar);
    ar << BYTE(m_selectedInput);
}

// ---- Boolean select ------------------------------------------------------------------------

CInstAllSelect::CInstAllSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllHeldValueBase(1057, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kSelectPresets);
}

TypeCombinationTable CInstAllSelect::GetTypeCombinations() const
{
    return MakeTypeTable(kSelectTypes);
}

void CInstAllSelect::L2R_TriggerId(CallId id, int16_t input)
{
    CConnectorIn* selector = GetInputConnector(2);
    if (!selector)
        return;
    const bool s = selector->R2L_GetBoolean(id);
    bool passes = false;
    if (input == 0)
        passes = !s;
    else if (input == 1)
        passes = s;
    else if (input == 2 && s != m_selectorState) {
        // The state changes only at a selector trigger; triggers at inputs 0 and 1 read the
        // selector but leave the state alone. A selector trigger with the same value does not
        // fire.
        m_selectorState = s;
        passes = true;
    }
    if (passes)
        FireOutput(id);
}

void CInstAllSelect::LatchSelected(CallId id)
{
    CConnectorIn* selector = GetInputConnector(2);
    if (!selector)
        return;
    CConnectorIn* chosen = GetInputConnector(selector->R2L_GetBoolean(id) ? 1 : 0);
    if (chosen)
        m_held.Latch(chosen, id);
}

void CInstAllSelect::RefreshForPull(CallId id)
{
    if (id == m_lastPullId)
        return;
    // The id is noted before latching, so a pull that comes back under the same id while the
    // inputs are read does not start another latch. Further pulls under this id share the one
    // copy.
    m_lastPullId = id;
    LatchSelected(id);
}

void CInstAllSelect::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadConnectorTypes(ar, AsStored(fileVersion, 148));
    BYTE state = 0;
    ar >> state;
    // Restoring the state keeps the first selector trigger after a load from firing when the
    // selector still has its saved value.
    m_selectorState = state != 0;
}

void CInstAllSelect::SaveBin(CArchive& ar)
{
    CInstAllBase::SaveBin(ar);
    ar << BYTE(m_selectorState ? 1 : 0);
}
