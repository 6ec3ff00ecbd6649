/*
 * Answers whether two inputs of one type stand in the relation that the component's type id
 * selects. The constructor maps an older id to a relation id before the base sees it, and some
 * older ids also fix the type of input 0. A pull reads both inputs afresh and picks the comparison
 * by the settled type of input 0; no result is kept. Scalars and Int elements go through Holds,
 * texts through HoldsText and Float elements through HoldsFloatElement, while a trigger is passed
 * on without computing.
 */
#include "components/data/primitives/CInstAllCompare.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"

#include <vector>

namespace {

// Both inputs of a row have the same type, so R2L_GetBoolean may look at input 0's type alone and
// read input 1 in that type.
constexpr int kCompareTypes[][3] = {
    {20, 20, 15}, {2, 2, 15}, {3, 3, 15}, {1, 1, 15}, {15, 15, 15}, {23, 23, 15}, {24, 24, 15}, {33, 33, 15},
};

enum class Relation { none, equal, less, lessOrEqual, greater, greaterOrEqual };

// The older ids whose input type is preset; every older id carries its relation's id
// (kTypeIds says which).
struct LegacyCompareId {
    int typeId;
    int inputType;
};
// A component made as 95 becomes 1048 (equal) with input 0 fixed to type 3; one made as 208
// becomes 1049 (less) with type 2.
constexpr LegacyCompareId kLegacyIds[] = {{95, 3}, {208, 2}};

int RegisteredIdOf(int typeId)
{
    const int carried = CarriedTypeIdIn(CInstAllCompare::kTypeIds, typeId);
    return carried > 0 ? carried : typeId;
}


Relation RelationOf(int typeId)
{
    switch (typeId) {
    case 1048: return Relation::equal;
    case 1049: return Relation::less;
    case 1050: return Relation::lessOrEqual;
    case 1051: return Relation::greater;
    case 1052: return Relation::greaterOrEqual;
    default: return Relation::none;
    }
}

// Ordered values: any relation with a NaN is false, as IEEE comparisons are.
template <class T> bool Holds(Relation r, const T& a, const T& b)
{
    switch (r) {
    case Relation::equal: return a == b;
    case Relation::less: return a < b;
    case Relation::lessOrEqual: return a <= b;
    case Relation::greater: return a > b;
    case Relation::greaterOrEqual: return a >= b;
    case Relation::none: return false;
    }
    return false;
}

// Texts compare byte by byte as unsigned values, case-sensitive.
bool HoldsText(Relation r, const CString& a, const CString& b)
{
    // The order is negative, zero or positive, so testing it against 0 gives the relation of the
    // texts themselves.
    const int order = a.Compare(b.GetString());
    return Holds(r, order, 0);
}

// A float array pair fails an order relation only on the opposite order, so a NaN pair
// passes it; equality needs equal elements.
bool HoldsFloatElement(Relation r, float a, float b)
{
    // With a = NaN and b = 1, less gives !(false), which is true, while Holds gives false for
    // scalars. Rewriting a line as the plain comparison would change that.
    switch (r) {
    case Relation::equal: return a == b;
    case Relation::less: return !(a >= b);
    case Relation::lessOrEqual: return !(a > b);
    case Relation::greater: return !(a <= b);
    case Relation::greaterOrEqual: return !(a < b);
    case Relation::none: return false;
    }
    return false;
}

template <class T, class Test>
bool HoldsForEveryPair(const std::vector<T>* a, const std::vector<T>* b, Test test)
{
    // A null array or unequal lengths answer false whatever the relation; two empty arrays answer
    // true, as no pair fails.
    if (!a || !b || a->size() != b->size())
        return false;
    for (size_t i = 0; i < a->size(); ++i) {
        if (!test((*a)[i], (*b)[i]))
            return false;
    }
    return true;
}

} // namespace

CInstAllCompare::CInstAllCompare(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(RegisteredIdOf(typeId), synth, parent, x, y)
{
    // This needs the id as passed in: the base has the mapped one, which matches no entry here.
    for (const LegacyCompareId& legacy : kLegacyIds) {
        if (legacy.typeId == typeId)
            FixInputType(0, legacy.inputType);
    }
}

TypeCombinationTable CInstAllCompare::GetTypeCombinations() const
{
    return MakeTypeTable(kCompareTypes);
}

void CInstAllCompare::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        FireOutput(id);
}

bool CInstAllCompare::R2L_GetBoolean(CallId id, int16_t)
{
    if (GetInputCount() < 2)
        return false;
    const Relation r = RelationOf(GetTypeId());
    CConnectorIn* a = GetInputConnector(0);
    CConnectorIn* b = GetInputConnector(1);
    // Input 1 is read before input 0.
    switch (a->GetType()) {
    case ctFloat: {
        // The local fixes the order of the two reads; as arguments of one call their order would
        // be unspecified.
        const float vb = b->R2L_GetFloat(id);
        return Holds(r, a->R2L_GetFloat(id), vb);
    }
    case ctInt: {
        const int vb = b->R2L_GetInt(id);
        return Holds(r, a->R2L_GetInt(id), vb);
    }
    case ctBoolean: {
        const bool vb = b->R2L_GetBoolean(id);
        return Holds(r, a->R2L_GetBoolean(id), vb);
    }
    case ctString: {
        const CString vb = b->R2L_GetString(id);
        return HoldsText(r, a->R2L_GetString(id), vb);
    }
    case ctFloatArray: {
        const std::vector<float>* vb = b->R2L_GetFloatArray(id);
        return HoldsForEveryPair(a->R2L_GetFloatArray(id), vb,
                                 [r](float x, float y) { return HoldsFloatElement(r, x, y); });
    }
    case ctIntArray: {
        const std::vector<int>* vb = b->R2L_GetIntArray(id);
        return HoldsForEveryPair(a->R2L_GetIntArray(id), vb,
                                 [r](int x, int y) { return Holds(r, x, y); });
    }
    case ctStringArray: {
        const std::vector<CString>* vb = b->R2L_GetStringArray(id);
        return HoldsForEveryPair(a->R2L_GetStringArray(id), vb, [r](const CString& x, const CString& y) {
            return HoldsText(r, x, y);
        });
    }
    // Inputs not yet typed end here and answer false without being read.
    default: return false;
    }
}

void CInstAllCompare::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Versions 148 to 151 stored the form of 147.
    LoadConnectorTypes(ar, fileVersion >= 148 && fileVersion <= 151 ? int16_t(147) : fileVersion);
}
