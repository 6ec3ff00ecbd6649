/*
 * Translates between component type ids, connector type codes and the flag bits of a module
 * connector's typing state. Apart from the message box, the functions depend on their arguments
 * alone. FlagsForSetType writes the kind bits that GenericStreamTypeOfFlags turns back into a
 * type, and the poly and mono tests recognise a concrete type by its fixed bit standing without
 * its own kind's bit.
 */
#include "engine/protocol/ModuleBoundary.h"

#include "catalogue/types/ConnectorType.h"
#include "platform/mfc/CString.h"
#include "platform/win/MessageBox.h"

namespace {

// A row with fewer than three output ids leaves the rest zero; the search skips zeros, so id 0
// never matches as an output.
struct TypedBoundaryIds {
    int connectorType;
    int inputId;
    int outputIds[3];
};

// The ids of the earlier typed module inputs and outputs by the type they fix.
constexpr TypedBoundaryIds kTypedIds[] = {
    {ctNone, 122, {123}},        {ctString, 2, {4}},     {ctFloat, 3, {5}},
    {ctInt, 91, {92}},           {ctMidi, 73, {74}},     {ctPoly, 23, {24}},
    {ctMono, 75, {9, 10, 76}},   {ctView, 60, {61}},     {ctArea, 82, {83}},
    {ctTrigger, 112, {113}},     {ctColour, 80, {81}},   {ctBitmap, 114, {115}},
    {ctBus, 135, {136}},
};

} // namespace

// Inputs and outputs are searched apart: 76 gives ctMono as an output but -1 as an input. Failure
// is -1 because ctNone, the type of 122 and 123, is itself a valid answer.
int GetBoundaryTypeOfId(int typeId, bool isInput)
{
    for (const TypedBoundaryIds& row : kTypedIds) {
        if (isInput && row.inputId == typeId)
            return row.connectorType;
        if (!isInput) {
            for (int id : row.outputIds) {
                if (id != 0 && id == typeId)
                    return row.connectorType;
            }
        }
    }
    return -1;
}

// These are connector type codes, not the component type ids of the table above, where 10 is a
// mono output.
int ReplaceLegacyConnectorType(int type)
{
    switch (type) {
    case 26:
        return ctPoly;
    case 19:
        return ctNone;
    case 10:
        return ctFloatArray;
    default:
        return type;
    }
}

uint8_t StreamKindBitOf(int type)
{
    switch (type) {
    case ctPoly:
    case ctMono:
    case ctMono4:
    case ctStream:
        return kBoundaryFloatStream;
    case ctPolyBoolean:
    case ctMonoBoolean:
    case ctStreamBoolean:
        return kBoundaryBooleanStream;
    case ctStreamDouble:
    case ctPolyDouble:
    case ctMonoDouble:
    case ctMono4Double:
        return kBoundaryDoubleStream;
    default:
        return 0;
    }
}

// A concrete type gets no kind bit: ctStream gives 1 | 2 = 3, but ctPoly gives 1, unlike
// StreamKindBitOf, which gives 2 for both.
uint8_t FlagsForSetType(int type)
{
    switch (type) {
    case ctTemplate:
        return 0;
    case ctStream:
        return kBoundaryFixed | kBoundaryFloatStream;
    case ctStreamBoolean:
        return kBoundaryFixed | kBoundaryBooleanStream;
    case ctStreamDouble:
        return kBoundaryFixed | kBoundaryDoubleStream;
    default:
        return kBoundaryFixed;
    }
}

// With several kind bits set the order of the tests decides: 0x0C gives ctStreamBoolean.
int GenericStreamTypeOfFlags(uint8_t flags)
{
    if (flags & kBoundaryFloatStream)
        return ctStream;
    if (flags & kBoundaryBooleanStream)
        return ctStreamBoolean;
    if (flags & kBoundaryDoubleStream)
        return ctStreamDouble;
    return 0;
}

bool IsGenericStreamType(int type)
{
    return type == ctStream || type == ctStreamBoolean || type == ctStreamDouble;
}

// For ctMono, flags 1 pass while 0 and 3 fail; the bits of the other two kinds are not looked at.
bool IsFixedFloatPolyMono(uint8_t flags, int type)
{
    return (flags & kBoundaryFixed) && !(flags & kBoundaryFloatStream) &&
           (type == ctPoly || type == ctMono || type == ctMono4);
}

bool IsFixedBooleanPolyMono(uint8_t flags, int type)
{
    return (flags & kBoundaryFixed) && !(flags & kBoundaryBooleanStream) &&
           (type == ctPolyBoolean || type == ctMonoBoolean);
}

bool IsFixedDoublePolyMono(uint8_t flags, int type)
{
    return (flags & kBoundaryFixed) && !(flags & kBoundaryDoubleStream) &&
           (type == ctPolyDouble || type == ctMonoDouble || type == ctMono4Double);
}

bool IsFixedPolyMono(uint8_t flags, int type)
{
    return IsFixedFloatPolyMono(flags, type) || IsFixedBooleanPolyMono(flags, type) ||
           IsFixedDoublePolyMono(flags, type);
}

void ShowUnsetBoundaryIndex(const char* className, const char* operation, const char* condition)
{
    CString text;
    text.Format("%s::%s> %s", className, operation, condition);
    AfxMessageBox(text);
}
