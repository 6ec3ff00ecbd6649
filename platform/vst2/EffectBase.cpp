/*
 * Turns the plain function calls a host makes through the plug-in record into virtual calls on the
 * object behind it, and carries the object's own calls back through the host's callback. The
 * constructor stores the object in the record, and the static entries recover it from there and
 * stop exceptions. A dispatcher call goes from DispatcherEntry through DispatchHostEntry, which
 * opens the host-entry scope, to Dispatch and its program, parameter and query switches;
 * effProcessEvents skips the scope. effClose never reaches Dispatch: it deletes the object and the
 * record inside it, so the host's pointer is dead afterwards.
 */
#include "platform/vst2/EffectBase.h"

#include <cmath>
#include <cstring>

namespace vst2 {

namespace {

constexpr int32_t kDefaultUniqueId = 0x4E6F4964; // 'NoId' until the plug-in sets one

// Taking the array by reference lets N be the true buffer size; a bare pointer does not compile
// here.
template <size_t N>
void Terminate(char (&text)[N])
{
    text[N - 1] = 0;
}

} // namespace

// The record is a member, so it lives exactly as long as the object. Fields not set here keep the
// zeros of its initializer: no flags are on and processDoubleReplacing is null.
EffectBase::EffectBase(HostCallback host, int32_t programs, int32_t parameters) : m_host(host)
{
    m_effect.magic = kEffectMagic;
    m_effect.dispatcher = &DispatcherEntry;
    m_effect.process = &ProcessEntry;
    m_effect.setParameter = &SetParameterEntry;
    m_effect.getParameter = &GetParameterEntry;
    m_effect.processReplacing = &ProcessReplacingEntry;
    m_effect.numPrograms = programs > 0 ? programs : 1;
    m_effect.numParams = parameters > 0 ? parameters : 1;
    m_effect.numInputs = 1;
    m_effect.numOutputs = 2;
    m_effect.ioRatio = 1.0f;
    m_effect.object = this;
    m_effect.uniqueID = kDefaultUniqueId;
    m_effect.version = 1;
}

EffectBase* EffectBase::FromEffect(Effect* effect)
{
    return effect ? static_cast<EffectBase*>(effect->object) : nullptr;
}

void EffectBase::SetFlag(int32_t flag, bool on)
{
    m_effect.flags = on ? (m_effect.flags | flag) : (m_effect.flags & ~flag);
}

// ---- Calls to the host --------------------------------------------------------------------

Intptr EffectBase::CallHost(int32_t opcode, int32_t index, Intptr value, void* ptr, float opt) const
{
    // Without a callback each host call answers 0, which the wrappers below turn into a null
    // transport, a false or an empty text.
    if (!m_host)
        return 0;
    // The record is handed as the host knows it; the host never writes our fields.
    return m_host(const_cast<Effect*>(&m_effect), opcode, index, value, ptr, opt);
}

TimeInfo* EffectBase::GetTimeInfo(int32_t filter) const
{
    // The filter travels in value, and the host answers with an address in integer form.
    return reinterpret_cast<TimeInfo*>(CallHost(audioMasterGetTime, 0, filter));
}

int32_t EffectBase::GetCurrentProcessLevel() const
{
    return int32_t(CallHost(audioMasterGetCurrentProcessLevel));
}

bool EffectBase::SendEventsToHost(Events* events) const
{
    return CallHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

void EffectBase::SetParameterAutomated(int32_t index, float value)
{
    // The value is set before the host is told, so a host that reads the parameter back from
    // inside the automate call finds SetParameter already done.
    SetParameter(index, value);
    CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

void EffectBase::GetHostProductString(char (&text)[kVstMaxProductStrLen]) const
{
    // Zeroing first leaves an empty string when the host writes nothing. Terminating afterwards
    // cuts a text that fills all 64 bytes to 63 characters.
    std::memset(text, 0, sizeof text);
    CallHost(audioMasterGetProductString, 0, 0, text);
    Terminate(text);
}

void EffectBase::GetHostVendorString(char (&text)[kVstMaxVendorStrLen]) const
{
    std::memset(text, 0, sizeof text);
    CallHost(audioMasterGetVendorString, 0, 0, text);
    Terminate(text);
}

int32_t EffectBase::CanHostDo(const char* text) const
{
    return int32_t(CallHost(audioMasterCanDo, 0, 0, const_cast<char*>(text)));
}

// ---- The dispatcher -------------------------------------------------------------------------

Intptr EffectBase::Dispatch(int32_t opcode, int32_t index, Intptr value, void* ptr, float opt)
{
    // Runs for unknown opcodes as well, but not for effClose, which is handled before this method.
    BeforeDispatch();
    switch (opcode) {
    case effOpen:
        Open();
        return 0;
    case effSetSampleRate:
        // A rate of 0, below or not a number would reach every frequency and time the
        // plug-in computes: the host's call is refused and the previous rate stays.
        if (std::isfinite(opt) && opt > 0)
            SetSampleRate(opt);
        return 0;
    case effSetBlockSize:
        SetBlockSize(int32_t(value));
        return 0;
    case effMainsChanged:
        if (value)
            Resume();
        else
            Suspend();
        return 0;
    case effEditGetRect:
        return ptr ? EditRect(static_cast<Rect**>(ptr)) : 0;
    case effEditOpen:
        return EditOpen(ptr) ? 1 : 0;
    case effEditClose:
        EditClose();
        return 0;
    case effEditIdle:
        EditIdle();
        return 0;
    case effProcessEvents:
        return ProcessEvents(static_cast<Events*>(ptr));
    case effGetVstVersion:
        return kVstVersion;
    case effGetPlugCategory:
        return HasFlag(effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
    default:
        break;
    }
    // These range tests rely on the numeric order of the opcodes: 2 to 5 are the program calls,
    // and 6 to 8 below are the parameter texts. An opcode added inside a range is routed there
    // too.
    if (opcode >= effSetProgram && opcode <= effGetProgramName)
        return DispatchProgram(opcode, index, value, ptr);
    if (opcode == effGetProgramNameIndexed || opcode == effGetChunk || opcode == effSetChunk)
        return DispatchProgram(opcode, index, value, ptr);
    if ((opcode >= effGetParamLabel && opcode <= effGetParamName) || opcode == effCanBeAutomated ||
        opcode == effString2Parameter || opcode == effGetParameterProperties)
        return DispatchParameter(opcode, index, value, ptr);
    // The query switch is tried last. An opcode that no switch knows, such as effSetBypass (44),
    // ends here with 0.
    bool handled = false;
    const Intptr answer = DispatchQuery(opcode, index, value, ptr, handled);
    return handled ? answer : 0;
}

Intptr EffectBase::EditRect(Rect** rect)
{
    // A host that reads the pointer whatever the answer finds none rather than garbage.
    *rect = nullptr;
    // A true answer counts only if a rectangle was really delivered, so a host that gets 1 can
    // follow the pointer.
    return EditGetRect(rect) && *rect ? 1 : 0;
}

Intptr EffectBase::DispatchProgram(int32_t opcode, int32_t index, Intptr value, void* ptr)
{
    switch (opcode) {
    case effSetProgram:
        // The check is made at full width, before narrowing. In a 64-bit build 0x100000000 is
        // therefore refused instead of being cut to program 0. With 8 programs, 0 to 7 pass.
        if (value >= 0 && value < m_effect.numPrograms)
            SetProgram(int32_t(value));
        return 0;
    case effGetProgram:
        return GetProgram();
    case effSetProgramName:
        SetProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        GetProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramNameIndexed:
        // The two numbers change places here: value becomes the first argument and index the
        // second.
        return GetProgramNameIndexed(int32_t(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetChunk:
        return ptr ? GetChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // value carries the byte count of the chunk, and a nonzero index becomes the flag that
        // GetChunk also receives.
        return SetChunk(ptr, int32_t(value), index != 0);
    default:
        return 0;
    }
}

Intptr EffectBase::DispatchParameter(int32_t opcode, int32_t index, Intptr, void* ptr)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    // The three text getters run only when the host gave a buffer, and the answer is 0 either way.
    case effGetParamLabel:
        if (text)
            GetParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text)
            GetParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text)
            GetParameterName(index, text);
        return 0;
    case effCanBeAutomated:
        return CanParameterBeAutomated(index) ? 1 : 0;
    // Unlike the getters above, this call is made even with a null text, so an override has to
    // expect one.
    case effString2Parameter:
        return String2Parameter(index, text) ? 1 : 0;
    case effGetParameterProperties:
        return GetParameterProperties(index, static_cast<ParameterProperties*>(ptr)) ? 1 : 0;
    default:
        return 0;
    }
}

Intptr EffectBase::DispatchQuery(int32_t opcode, int32_t index, Intptr value, void* ptr, bool& handled)
{
    // Set up front and cleared only in the default case, so a 0 from a known opcode still counts
    // as handled.
    handled = true;
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effGetInputProperties:
        return ptr && GetInputProperties(index, static_cast<PinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return ptr && GetOutputProperties(index, static_cast<PinProperties*>(ptr)) ? 1 : 0;
    case effSetSpeakerArrangement:
        // The dispatcher has one pointer argument but this call needs two, so the first address
        // comes as an integer in value. effGetSpeakerArrangement does the same.
        return SetSpeakerArrangement(reinterpret_cast<SpeakerArrangement*>(value),
                                     static_cast<SpeakerArrangement*>(ptr)) ? 1 : 0;
    case effGetSpeakerArrangement:
        return GetSpeakerArrangement(reinterpret_cast<SpeakerArrangement**>(value),
                                     static_cast<SpeakerArrangement**>(ptr)) ? 1 : 0;
    case effGetEffectName:
        return text && GetEffectName(text) ? 1 : 0;
    case effGetVendorString:
        return text && GetVendorString(text) ? 1 : 0;
    case effGetProductString:
        return text && GetProductString(text) ? 1 : 0;
    case effGetVendorVersion:
        return GetVendorVersion();
    case effCanDo:
        return CanDo(text);
    default:
        handled = false;
        return 0;
    }
}

// ---- The record's entries ---------------------------------------------------------------------

Intptr EffectBase::DispatcherEntry(Effect* e, int32_t opcode, int32_t index, Intptr value, void* ptr,
                                   float opt)
{
    // A null record, or one without an object, answers 0 before anything is touched.
    EffectBase* self = FromEffect(e);
    if (!self)
        return 0;
    try {
        // The audio thread's one opcode: it never waits for the UI side.
        if (opcode == effProcessEvents)
            return self->Dispatch(opcode, index, value, ptr, opt);
        return DispatchHostEntry(*self, opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

Intptr EffectBase::DispatchHostEntry(EffectBase& self, int32_t opcode, int32_t index, Intptr value,
                                     void* ptr, float opt)
{
    // Leaving in the destructor pairs each enter with a leave even when an operation throws,
    // before DispatcherEntry's handler answers 0. Nested calls from the host unwind in order.
    // LeaveHostEntry must not throw, since it runs inside a destructor.
    struct Scope {
        explicit Scope(EffectBase& self) : self(self) { self.EnterHostEntry(); }
        ~Scope() { self.LeaveHostEntry(); }
        EffectBase& self;
    };
    if (opcode == effClose) {
        {
            // The inner block ends the scope before the delete; otherwise LeaveHostEntry would run
            // on a destroyed object.
            Scope scope(self);
            self.Close();
        }
        // The destructor takes what it needs itself.
        delete &self;
        return 1;
    }
    Scope scope(self);
    return self.Dispatch(opcode, index, value, ptr, opt);
}

// The audio entries call the object directly, without BeforeDispatch or the host-entry scope.
// After an exception the output buffers keep whatever was written so far.
void EffectBase::ProcessEntry(Effect* e, float** inputs, float** outputs, int32_t frames)
{
    if (EffectBase* self = FromEffect(e)) {
        try {
            self->ProcessAccumulating(inputs, outputs, frames);
        } catch (...) {
        }
    }
}

void EffectBase::ProcessReplacingEntry(Effect* e, float** inputs, float** outputs, int32_t frames)
{
    if (EffectBase* self = FromEffect(e)) {
        try {
            self->ProcessReplacing(inputs, outputs, frames);
        } catch (...) {
        }
    }
}

void EffectBase::SetParameterEntry(Effect* e, int32_t index, float value)
{
    if (EffectBase* self = FromEffect(e)) {
        try {
            // Calls SetParameter and not SetParameterAutomated, so the host is not notified of a
            // change it made itself.
            self->SetParameter(index, value);
        } catch (...) {
        }
    }
}

float EffectBase::GetParameterEntry(Effect* e, int32_t index)
{
    EffectBase* self = FromEffect(e);
    if (!self)
        return 0;
    // A failing getter reads as 0, the same answer as for a missing object.
    try {
        return self->GetParameter(index);
    } catch (...) {
        return 0;
    }
}

} // namespace vst2
