#pragma once
// An owned value of one of nine data kinds, with the capture, compare, copy and storage
// that the change detector and the switches share.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <variant>
#include <vector>

class CArchive;
class CConnectorIn;

class CHeldValue {
public:
    // In the order of the variant below; none for every other connector type.
    enum class Kind { none, floatValue, intValue, stringValue, boolValue, colour, area,
                      floatArray, intArray, stringArray };
    static Kind KindOf(int connectorType);

    Kind GetKind() const { return Kind(m_value.index()); }
    // Holds the kind of the connector type, fresh storage when the kind changes.
    void Prepare(int connectorType);
    // Reads the input by its type; true when the kind changed or the value differs (then
    // it is stored). Floats compare ordered: a NaN never equals.
    bool Capture(CConnectorIn* input, CallId id);
    // Copies the input's value by its type, without comparing.
    void Latch(CConnectorIn* input, CallId id);
    void Release() { m_value = std::monostate(); }

    // The value when held as that kind, else null.
    template <class T> T* As() { return std::get_if<T>(&m_value); }
    template <class T> const T* As() const { return std::get_if<T>(&m_value); }

    // The stored form follows the connector type; the zero form when another kind is held.
    void Save(CArchive& ar, int connectorType);
    // Every count is checked against the bytes left before anything is read for it.
    void Load(CArchive& ar, int connectorType);

private:
    using Value = std::variant<std::monostate, float, int32_t, CString, uint8_t, Gdiplus::ARGB,
                               Gdiplus::RectF, std::vector<float>, std::vector<int>,
                               std::vector<CString>>;
    static Value Read(CConnectorIn* input, CallId id, Kind kind);
    static Value Fresh(Kind kind);

    Value m_value;
};
