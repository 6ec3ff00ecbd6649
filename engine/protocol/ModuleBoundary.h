#pragma once
// What the module input and output components share: the typed ids they are created
// from, the bits of their typing state, the connector type codes of removed types that
// stored schematics still hold, and the message shown when one is asked to forward while
// its port index is unset.
#include <cstdint>

// m_flags of CInstAllIn and CInstAllOut.
enum BoundaryFlags : uint8_t {
    kBoundaryFixed = 0x01,         // the type was set explicitly and is not adopted
    kBoundaryFloatStream = 0x02,   // generic Stream kind
    kBoundaryBooleanStream = 0x04, // generic StreamBoolean kind
    kBoundaryDoubleStream = 0x08,  // generic StreamDouble kind
    kBoundaryStreamKinds = 0x0E,
};

constexpr int kModuleInputTypeId = 138;
constexpr int kModuleOutputTypeId = 139;

// The connector type a typed module input (isInput) or output id fixes; -1 for the
// generic ids and every other id.
int GetBoundaryTypeOfId(int typeId, bool isInput);
// 26 becomes 5 (Poly), 19 becomes 0, 10 becomes 23 (FloatArray); other codes stay.
int ReplaceLegacyConnectorType(int type);
// The stream-kind bit of a concrete or generic stream type: 2 for Poly, Mono, Mono4 and
// Stream; 4 for PolyBoolean, MonoBoolean and StreamBoolean; 8 for StreamDouble,
// PolyDouble, MonoDouble and Mono4Double; 0 for every other type.
uint8_t StreamKindBitOf(int type);
// The flags that SetOutputType / SetInputType give for a type: 0 for the generic type,
// 3, 5 or 9 for the three generic stream types, 1 otherwise.
uint8_t FlagsForSetType(int type);
// The generic stream type of the first stream-kind bit set (float, boolean, double);
// 0 when none is set.
int GenericStreamTypeOfFlags(uint8_t flags);
// Stream, StreamBoolean or StreamDouble.
bool IsGenericStreamType(int type);

// The typed poly and mono module connectors of earlier versions, by typing state and
// connector type: fixed, that kind's stream bit clear, and a poly or mono type of the
// kind (Poly, Mono, Mono4; PolyBoolean, MonoBoolean; PolyDouble, MonoDouble,
// Mono4Double).
bool IsFixedFloatPolyMono(uint8_t flags, int type);
bool IsFixedBooleanPolyMono(uint8_t flags, int type);
bool IsFixedDoublePolyMono(uint8_t flags, int type);
bool IsFixedPolyMono(uint8_t flags, int type);

// "<className>::<operation>> <condition>" in a message box.
void ShowUnsetBoundaryIndex(const char* className, const char* operation, const char* condition);
