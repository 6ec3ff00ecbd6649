/*
 * Computes logic results on demand: a trigger only announces that something changed, and the
 * receiver's pull then reads the inputs through PullBool or PullInt and combines them. The
 * if/then/else member works the same way but walks two parallel lists of texts. The edge detectors
 * differ in that they pull their input at the trigger itself and keep the last sample, which is
 * also what they save.
 */
#include "components/data/primitives/CInstBooleanLogic.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/Crt.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The first file version that stores an edge detector's last state.
constexpr int16_t kEdgeStateVersion = 40;

enum class Comparison { Equal, Less, LessEqual, Greater, GreaterEqual };

// The operator text taken exactly; every text outside the list compares for equality.
Comparison ComparisonOf(const CString& op)
{
    if (op == "<")
        return Comparison::Less;
    if (op == "<=")
        return Comparison::LessEqual;
    if (op == ">")
        return Comparison::Greater;
    if (op == ">=")
        return Comparison::GreaterEqual;
    return Comparison::Equal;
}

// a against b; a NaN satisfies nothing.
template <class T> bool Satisfies(Comparison how, T a, T b)
{
    // Equality sits after the switch, so every path returns a value.
    switch (how) {
    case Comparison::Less: return a < b;
    case Comparison::LessEqual: return a <= b;
    case Comparison::Greater: return a > b;
    case Comparison::GreaterEqual: return a >= b;
    case Comparison::Equal: break;
    }
    return a == b;
}

// C++ leaves a 32-bit shift by 32 or more, or by a negative count, undefined; the mask keeps the
// count within 0 to 31.
int ShiftCount(int count) { return int(uint32_t(count) & 31u); }

} // namespace

// ---- Pass-through members ------------------------------------------------------------

void CInstLogicPassThrough::L2R_TriggerId(CallId id, int16_t)
{
    // One change can reach both inputs under the same call id; only the first arrival goes on.
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}

// A missing connector reads as false, and as 0 in PullInt.
bool CInstLogicPassThrough::PullBool(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}

int CInstLogicPassThrough::PullInt(CallId id, int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}

bool CInstBooleanAnd::R2L_GetBoolean(CallId id, int16_t)
{
    // Input 1 is not pulled when input 0 is false; the Or likewise skips it when input 0 is true.
    return PullBool(id, 0) && PullBool(id, 1);
}

bool CInstBooleanOr::R2L_GetBoolean(CallId id, int16_t)
{
    return PullBool(id, 0) || PullBool(id, 1);
}

bool CInstBooleanXOr::R2L_GetBoolean(CallId id, int16_t)
{
    // Pulled in a statement of its own because C++ does not fix which operand of != is evaluated
    // first. The integer members do the same.
    bool second = PullBool(id, 1);
    return PullBool(id, 0) != second;
}

bool CInstBoolNot::R2L_GetBoolean(CallId id, int16_t) { return !PullBool(id, 0); }

int CInstIntAnd::R2L_GetInt(CallId id, int16_t)
{
    int second = PullInt(id, 1);
    return PullInt(id, 0) & second;
}

int CInstIntOr::R2L_GetInt(CallId id, int16_t)
{
    int second = PullInt(id, 1);
    return PullInt(id, 0) | second;
}

int CInstIntXOr::R2L_GetInt(CallId id, int16_t)
{
    int second = PullInt(id, 1);
    return PullInt(id, 0) ^ second;
}

int CInstIntNot::R2L_GetInt(CallId id, int16_t) { return ~PullInt(id, 0); }

int CInstIntShiftLeft::R2L_GetInt(CallId id, int16_t)
{
    int count = ShiftCount(PullInt(id, 1));
    // Shifted as unsigned so that bits may move into the sign: 0x40000000 by 1 gives 0x80000000,
    // the smallest int.
    return int(uint32_t(PullInt(id, 0)) << count);
}

int CInstIntShiftRight::R2L_GetInt(CallId id, int16_t)
{
    int count = ShiftCount(PullInt(id, 1));
    return PullInt(id, 0) >> count;
}

CString CInstIfThenElse::R2L_GetString(CallId id, int16_t)
{
    auto in = [this](int i) { return GetInputConnector(int16_t(i)); };
    // Inputs in order: type name, value, operator, if-list, then-list, else text. All six
    // connectors must exist, or the answer is empty.
    if (!in(0) || !in(1) || !in(2) || !in(3) || !in(4) || !in(5))
        return CString();
    CString type = in(0)->R2L_GetString(id);
    type.MakeLower();
    Comparison how = ComparisonOf(in(2)->R2L_GetString(id));
    std::vector<CString>* ifs = in(3)->R2L_GetStringArray(id);
    std::vector<CString>* thens = in(4)->R2L_GetStringArray(id);
    CString otherwise = in(5)->R2L_GetString(id);
    if (!ifs || !thens)
        return otherwise;
    // Entries without a partner are ignored: three ifs and two thens compare two pairs.
    size_t n = std::min(ifs->size(), thens->size());
    if (type == "int") {
        // With "<", value 5 and ifs 3 and 10, the first test 5 < 3 fails and 5 < 10 holds, so the
        // second then is returned.
        int value = in(1)->R2L_GetInt(id);
        for (size_t k = 0; k < n; ++k)
            if (Satisfies<int32_t>(how, value, crt::atol((*ifs)[k])))
                return (*thens)[k];
    } else if (type == "float") {
        // The float is widened, not the text narrowed: a value of 0.1 becomes about 0.1000000015
        // and does not equal the text 0.1, while 0.5 matches exactly.
        double value = in(1)->R2L_GetFloat(id);
        for (size_t k = 0; k < n; ++k)
            if (Satisfies<double>(how, value, crt::atof((*ifs)[k])))
                return (*thens)[k];
    } else {
        CString value = in(1)->R2L_GetString(id);
        // Compare gives a negative, zero or positive result, so testing it against 0 applies the
        // operator to the text order.
        for (size_t k = 0; k < n; ++k)
            if (Satisfies<int>(how, value.Compare((*ifs)[k]), 0))
                return (*thens)[k];
    }
    return otherwise;
}

// ---- Edge detectors ----------------------------------------------------------------

CInstBoolEdge::CInstBoolEdge(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                             bool rising)
    : CInst(typeId, synth, parent, x, y), m_rising(rising)
{
}

void CInstBoolEdge::L2R_TriggerId(CallId id, int16_t)
{
    bool before = m_lastState != 0;
    CConnectorIn* in = GetInputConnector(0);
    bool now = in && in->R2L_GetBoolean(id);
    // Stored before firing, so a trigger that comes back during the call below compares with the
    // new state.
    m_lastState = now ? 1 : 0;
    // The rising detector fires on false to true, the falling one on true to false; an unchanged
    // sample fires nothing.
    if (before != now && now == m_rising)
        if (CConnectorOut* out = GetOutputConnector(0))
            out->L2R_TriggerId(id);
}

void CInstBoolEdge::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Without a stored byte nothing may be read, and the state stays as it was constructed: false.
    if (fileVersion < kEdgeStateVersion)
        return;
    BYTE state = 0;
    ar >> state;
    m_lastState = state ? 1 : 0;
}

void CInstBoolEdge::SaveBin(CArchive& ar) { ar << BYTE(m_lastState); }
