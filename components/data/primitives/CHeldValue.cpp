/*
 * Holds one value in a variant whose index is the kind, and moves it between input connectors, the
 * variant and the archive. The connector type picks the kind, and the kind picks the read call,
 * the default and the stored form. Capture compares before it stores, while Latch just stores.
 * Save and Load write and read the same fields in the same order without any type tag, so both
 * need the same connector type.
 */
#include "components/data/primitives/CHeldValue.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/StoredCount.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/mfc/CArchive.h"

namespace {

constexpr Gdiplus::ARGB kOpaqueBlack = 0xFF000000;

// Exact comparison without tolerance; a NaN in any field makes two areas differ.
bool SameArea(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// A missing array becomes an empty one, so going from missing to empty is not seen as a change.
template <class T> std::vector<T> CopyOrEmpty(const std::vector<T>* values)
{
    return values ? *values : std::vector<T>();
}

// The count has been checked against the archive by the time reserve uses it. The old elements are
// dropped before the new ones are read.
template <class T> void ReadElements(CArchive& ar, std::vector<T>& values, ULONGLONG bytesEach)
{
    const int count = ReadStoredCount(ar, bytesEach);
    values.clear();
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        T v{};
        ar >> v;
        values.push_back(v);
    }
}

} // namespace

CHeldValue::Kind CHeldValue::KindOf(int connectorType)
{
    switch (connectorType) {
    case ctFloat: return Kind::floatValue;
    case ctInt: return Kind::intValue;
    case ctString: return Kind::stringValue;
    case ctBoolean: return Kind::boolValue;
    case ctColour: return Kind::colour;
    case ctArea: return Kind::area;
    case ctFloatArray: return Kind::floatArray;
    case ctIntArray: return Kind::intArray;
    case ctStringArray: return Kind::stringArray;
    default: return Kind::none;
    }
}

// Each case must return exactly the variant's type for that kind, since GetKind reads the index;
// hence the explicit int32_t and uint8_t. A fresh colour is opaque black, not zero.
CHeldValue::Value CHeldValue::Fresh(Kind kind)
{
    switch (kind) {
    case Kind::floatValue: return 0.0f;
    case Kind::intValue: return int32_t(0);
    case Kind::stringValue: return CString();
    case Kind::boolValue: return uint8_t(0);
    case Kind::colour: return kOpaqueBlack;
    case Kind::area: return Gdiplus::RectF(0, 0, 0, 0);
    case Kind::floatArray: return std::vector<float>();
    case Kind::intArray: return std::vector<int>();
    case Kind::stringArray: return std::vector<CString>();
    case Kind::none: break;
    }
    return std::monostate();
}

// Keeps the held value when the kind stays the same, even if it is not the default.
void CHeldValue::Prepare(int connectorType)
{
    const Kind kind = KindOf(connectorType);
    if (kind != GetKind())
        m_value = Fresh(kind);
}

// Falls back to the same defaults as Fresh when the input has no colour or area. The input must
// not be null unless the kind is none.
CHeldValue::Value CHeldValue::Read(CConnectorIn* input, CallId id, Kind kind)
{
    switch (kind) {
    case Kind::floatValue: return input->R2L_GetFloat(id);
    case Kind::intValue: return int32_t(input->R2L_GetInt(id));
    case Kind::stringValue: return input->R2L_GetString(id);
    // Stored as exactly 0 or 1, so two true values always compare equal.
    case Kind::boolValue: return uint8_t(input->R2L_GetBoolean(id) ? 1 : 0);
    case Kind::colour: {
        const Gdiplus::ARGB* c = input->R2L_GetColor(id);
        return c ? *c : kOpaqueBlack;
    }
    case Kind::area: {
        const Gdiplus::RectF* a = input->R2L_GetArea(id);
        return a ? *a : Gdiplus::RectF(0, 0, 0, 0);
    }
    case Kind::floatArray: return CopyOrEmpty(input->R2L_GetFloatArray(id));
    case Kind::intArray: return CopyOrEmpty(input->R2L_GetIntArray(id));
    case Kind::stringArray: return CopyOrEmpty(input->R2L_GetStringArray(id));
    case Kind::none: break;
    }
    return std::monostate();
}

bool CHeldValue::Capture(CConnectorIn* input, CallId id)
{
    const Kind before = GetKind();
    Prepare(input->GetType());
    // Moving to a type that cannot be held is a change only if something was held before.
    if (GetKind() == Kind::none)
        return before != Kind::none;
    Value read = Read(input, id, GetKind());
    bool equal = false;
    // Values are compared only when the kind was the same before Prepare. Otherwise a change from
    // Float 0.5 to Int 0 would match the fresh 0 and go unreported.
    if (before == GetKind()) {
        equal = std::visit(
            [&](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                // The held and the read value have the same kind here, so this get cannot fail.
                const T& now = std::get<T>(read);
                if constexpr (std::is_same_v<T, Gdiplus::RectF>)
                    return SameArea(held, now);
                else if constexpr (std::is_same_v<T, std::monostate>)
                    return true;
                else
                    return held == now;
            },
            m_value);
    }
    if (!equal)
        m_value = std::move(read);
    return !equal;
}

// Replaces the kind as well; a connector type without a kind leaves nothing held.
void CHeldValue::Latch(CConnectorIn* input, CallId id)
{
    m_value = Read(input, id, KindOf(input->GetType()));
}

void CHeldValue::Save(CArchive& ar, int connectorType)
{
    const Kind kind = KindOf(connectorType);
    // On a mismatch the default of the requested kind is written, so that Load with this type
    // finds the fields it expects. For a colour that is opaque black, for an array a count of 0.
    const Value value = kind == GetKind() ? m_value : Fresh(kind);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, Gdiplus::RectF>) {
                ar << v.X << v.Y << v.Width << v.Height;
            } else if constexpr (std::is_same_v<T, std::vector<float>> ||
                                 std::is_same_v<T, std::vector<int>> ||
                                 std::is_same_v<T, std::vector<CString>>) {
                ar << INT(v.size());
                for (const auto& e : v)
                    ar << e;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                ar << INT(v);
            } else if constexpr (std::is_same_v<T, Gdiplus::ARGB>) {
                ar << UINT(v);
            } else {
                ar << v;
            }
        },
        value);
}

void CHeldValue::Load(CArchive& ar, int connectorType)
{
    // Selects the variant's type first, as the visit below reads whatever type is then held.
    Prepare(connectorType);
    std::visit(
        [&](auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, Gdiplus::RectF>) {
                ar >> v.X >> v.Y >> v.Width >> v.Height;
            } else if constexpr (std::is_same_v<T, std::vector<float>> ||
                                 std::is_same_v<T, std::vector<int>>) {
                ReadElements(ar, v, 4);
            } else if constexpr (std::is_same_v<T, std::vector<CString>>) {
                // A stored string takes at least one byte for its length, so 1 is the smallest
                // size the count can be checked against.
                ReadElements(ar, v, 1);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                INT i = 0;
                ar >> i;
                v = i;
            } else if constexpr (std::is_same_v<T, Gdiplus::ARGB>) {
                UINT c = 0;
                ar >> c;
                v = c;
            } else {
                ar >> v;
            }
        },
        m_value);
}
