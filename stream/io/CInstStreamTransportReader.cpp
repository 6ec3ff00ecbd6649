/*
 * Builds stream primitives whose code text loads a host transport value from a fixed address. A
 * table row holds the text, One wraps the row in a family, and the class constructor passes that
 * family with a Binding to CInstStreamTransportReader, which binds the addresses. Text and Binding
 * have to agree on the external names and on float or double width. The musical-position readers
 * add a second path beside the stream: Register puts them on the host sync list, and a reported
 * change triggers output 1, with the value available through R2L_GetFloat.
 */
#include "stream/io/CInstStreamTransportReader.h"

#include "engine/protocol/CConnectorOut.h"

namespace {

// In the 32-bit build the texts name the address in the operand; the x86-64 form loads it
// into a register first.
#define FLOAT_COPY(out) "fst " out "[0];fst " out "[1];fst " out "[2];fstp " out "[3];"
// The first three stores leave the value on the FPU stack and the last pops it, so each load is
// matched by one pop and the stack ends as it began.
#define DOUBLE_COPY(out) "dfst " out "[0];dfst " out "[1];dfst " out "[2];dfstp " out "[3];"

constexpr const char* kFloatText =
    "__const p_address;mov rax,p_address; fld [rax];" FLOAT_COPY("out0");
constexpr const char* kFloatText32 = "__const p_address;fld [p_address];" FLOAT_COPY("out0");
// The double declaration, load and stores belong with an address from HostSync_DoubleAddress; a
// float address would be read at the wrong width.
constexpr const char* kDoubleText =
    "streamdoubleout out0;__const p_address;mov rax,p_address; dfld [rax];" DOUBLE_COPY("out0");
constexpr const char* kDoubleText32 =
    "streamdoubleout out0;__const p_address;dfld [p_address];" DOUBLE_COPY("out0");

// The single-value rows share the same texts; what tells tempo from position is the row's number
// and the address bound later.
constexpr PrimitiveVariant kTempo = {470, 0, nullptr, kFloatText, kFloatText32};
constexpr PrimitiveVariant kTempoDouble = {1156, 0, nullptr, kDoubleText, kDoubleText32};
constexpr PrimitiveVariant kPosition = {467, 0, nullptr, kFloatText, kFloatText32};
constexpr PrimitiveVariant kPositionDouble = {1153, 0, nullptr, kDoubleText, kDoubleText32};
constexpr PrimitiveVariant kBarStart = {468, 0, nullptr, kFloatText, kFloatText32};
constexpr PrimitiveVariant kBarStartDouble = {1154, 0, nullptr, kDoubleText, kDoubleText32};
constexpr PrimitiveVariant kPlaying = {1142, 0, nullptr, kFloatText, kFloatText32};
// Two external names, one per output. The numerator is copied and popped before the denominator is
// loaded, so one FPU stack slot is enough.
constexpr PrimitiveVariant kSignature = {
    469, 0, nullptr,
    "__const p_addressNum;__const p_addressDen;mov rax,p_addressNum; fld [rax];" FLOAT_COPY(
        "out0") "mov rax,p_addressDen; fld [rax];" FLOAT_COPY("out1"),
    "__const p_addressNum;__const p_addressDen;fld [p_addressNum];" FLOAT_COPY(
        "out0") "fld [p_addressDen];" FLOAT_COPY("out1")};
constexpr PrimitiveVariant kSignatureDouble = {
    1155, 0, nullptr,
    "streamdoubleout out0;streamdoubleout out1;__const p_addressNum;__const p_addressDen;"
    "mov rax,p_addressNum; dfld [rax];" DOUBLE_COPY("out0") "mov rax,p_addressDen; dfld [rax];"
        DOUBLE_COPY("out1"),
    "streamdoubleout out0;streamdoubleout out1;__const p_addressNum;__const p_addressDen;"
    "dfld [p_addressNum];" DOUBLE_COPY("out0") "dfld [p_addressDen];" DOUBLE_COPY("out1")};

#undef DOUBLE_COPY
#undef FLOAT_COPY

// The row goes in twice: by address as a list of one, and by value as the last member. Because of
// the address a row must outlive its family, which the namespace-scope constants do.
constexpr PrimitiveFamily One(const char* name, const PrimitiveVariant& row)
{
    return PrimitiveFamily{name, {&row, 1}, row};
}

constexpr PrimitiveFamily kTempoFamily = One("CInstStreamTempo", kTempo);
constexpr PrimitiveFamily kTempoDoubleFamily = One("CInstStreamTempoDouble", kTempoDouble);
constexpr PrimitiveFamily kSignatureFamily = One("CInstStreamTimeSignature", kSignature);
constexpr PrimitiveFamily kSignatureDoubleFamily =
    One("CInstStreamTimeSignatureDouble", kSignatureDouble);
constexpr PrimitiveFamily kPositionFamily = One("CInstStreamPPQPos", kPosition);
constexpr PrimitiveFamily kPositionDoubleFamily = One("CInstStreamPPQPosDouble", kPositionDouble);
constexpr PrimitiveFamily kBarStartFamily = One("CInstStreamBarStartPos", kBarStart);
constexpr PrimitiveFamily kBarStartDoubleFamily =
    One("CInstStreamBarStartPosDouble", kBarStartDouble);
constexpr PrimitiveFamily kPlayingFamily = One("CInstStreamIsPlaying", kPlaying);

using Binding = CInstStreamTransportReader::Binding;

} // namespace

CInstStreamTransportReader::CInstStreamTransportReader(const PrimitiveFamily& family,
                                                       Binding binding, int typeId,
                                                       CSynth* synth, CInstCustom* parent,
                                                       int16_t x, int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y)
{
    // The same index has a float and a double copy, so isDouble picks the one whose width the text
    // loads.
    const auto address = [&](int index) -> const void* {
        return binding.isDouble ? static_cast<const void*>(HostSync_DoubleAddress(index))
                                : static_cast<const void*>(HostSync_FloatAddress(index));
    };
    // A negative second index marks a single value. The names have to match the __const names in
    // the text: p_address alone, or the p_addressNum and p_addressDen pair.
    if (binding.second < 0) {
        BindConst("p_address", address(binding.first));
    } else {
        BindConst("p_addressNum", address(binding.first));
        BindConst("p_addressDen", address(binding.second));
    }
}

#define TRANSPORT_READER(name, family, ...)                                                 \
    name::name(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)       \
        : CInstStreamTransportReader(family, Binding{__VA_ARGS__}, typeId, synth, parent, x, y) \
    {                                                                                       \
    }
// Trailing arguments fill Binding in order and missing ones keep their defaults, so a double
// reader of one value has to spell out -1 to reach isDouble.
TRANSPORT_READER(CInstStreamTempo, kTempoFamily, hsTempo)
TRANSPORT_READER(CInstStreamTempoDouble, kTempoDoubleFamily, hsTempo, -1, true)
TRANSPORT_READER(CInstStreamTimeSignature, kSignatureFamily, hsTimeSigNumerator,
                 hsTimeSigDenominator)
TRANSPORT_READER(CInstStreamTimeSignatureDouble, kSignatureDoubleFamily, hsTimeSigNumerator,
                 hsTimeSigDenominator, true)
TRANSPORT_READER(CInstStreamBarStartPos, kBarStartFamily, hsBarStartPosition)
TRANSPORT_READER(CInstStreamBarStartPosDouble, kBarStartDoubleFamily, hsBarStartPosition, -1,
                 true)
TRANSPORT_READER(CInstStreamIsPlaying, kPlayingFamily, hsPlaying)
#undef TRANSPORT_READER

CInstStreamPPQPos::CInstStreamPPQPos(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInstStreamPPQPos(kPositionFamily, Binding{hsPpqPosition}, typeId, synth, parent, x, y)
{
}

CInstStreamPPQPos::CInstStreamPPQPos(const PrimitiveFamily& family, Binding binding, int typeId,
                                     CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamTransportReader(family, binding, typeId, synth, parent, x, y),
      IHostSyncSubscriber(synth)
{
    // During construction this call runs this class's Register, for CInstStreamPPQPosDouble as
    // well; an override in a derived class would not be reached.
    Register();
    RegisterForActivation();
}

CInstStreamPPQPos::~CInstStreamPPQPos()
{
    HostSync_Unsubscribe(hsPpqPosition, this);
}

void CInstStreamPPQPos::OnRemove()
{
    CInstStreamTransportReader::OnRemove();
    UnregisterForActivation();
}

void CInstStreamPPQPos::OnReinsert()
{
    CInstStreamTransportReader::OnReinsert();
    RegisterForActivation();
}

void CInstStreamPPQPos::Unregister()
{
    // Same output test as in Register, and the reverse order: off the change list first, then the
    // base class.
    if (GetOutputCount() >= 2)
        HostSync_Unsubscribe(hsPpqPosition, this);
    CInstStreamTransportReader::Unregister();
}

void CInstStreamPPQPos::Register()
{
    CInstStreamTransportReader::Register();
    // Without output 1 there is nothing to trigger, so such a reader never subscribes. This test
    // is what lets TriggerValue use output 1 unchecked.
    if (GetOutputCount() < 2)
        return;
    HostSync_Subscribe(hsPpqPosition, this);
    if (Engine())
        TriggerValue(NextTriggerId());
}

float CInstStreamPPQPos::R2L_GetFloat(CallId, int16_t)
{
    // Narrowing loses fine steps at large values: near 100000 a float moves in steps of 1/128.
    return float(HostSync_GetValue(hsPpqPosition));
}

void CInstStreamPPQPos::OnHostSyncChanged(int index, CallId id)
{
    // The notification's own id is passed on, whereas Register draws a fresh one.
    if (index == hsPpqPosition && Engine())
        TriggerValue(id);
}

void CInstStreamPPQPos::TriggerValue(CallId id)
{
    GetOutputConnector(1)->L2R_TriggerId(id);
}

CInstStreamPPQPosDouble::CInstStreamPPQPosDouble(int typeId, CSynth* synth, CInstCustom* parent,
                                                 int16_t x, int16_t y)
    : CInstStreamPPQPos(kPositionDoubleFamily, Binding{hsPpqPosition, -1, true}, typeId, synth,
                        parent, x, y)
{
}
