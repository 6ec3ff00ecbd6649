// The VST 2 plug-in object's control side: parameters by index, programs, the state as
// the preset chunk, identity and pin texts, and what the plug-in can do. Every text goes
// into the host's buffer cut to its width less one and terminated.
#include "shell/vst2/VstSynth.h"

#include "platform/win/UiLock.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

constexpr size_t kParameterTextWidth = 24;
// Program names: at most 23 characters and the terminating zero, the buffer the
// interface gives them.
constexpr size_t kProgramNameWidth = vst2::kVstMaxProgNameLen;
constexpr size_t kEffectNameWidth = vst2::kVstMaxEffectNameLen;
constexpr size_t kVendorWidth = vst2::kVstMaxVendorStrLen;
constexpr size_t kPinLabelWidth = 64;

void WriteText(char* buffer, size_t width, const char* text)
{
    if (!buffer || width == 0)
        return;
    const size_t length = std::min(std::strlen(text), width - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

// Parameter texts leave the host's buffer as it was when they are empty.
void WriteParameterText(char* buffer, const CString& text)
{
    if (!text.IsEmpty())
        WriteText(buffer, kParameterTextWidth, text.GetString());
}

// The text as a decimal number in the C locale, whatever the host's locale; false for
// a text that is not a number.
bool ParseNumber(const char* text, double& value)
{
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    if (!c)
        return false;
    char* end = nullptr;
    value = strtod_l(text, &end, c);
    freelocale(c);
    return end != text && std::isfinite(value);
}

struct CanDoAnswer {
    const char* text;
    int32_t (*answer)(VstSynth&);
};

} // namespace

// ---- Parameters -----------------------------------------------------------------------------

const CPluginCore::HostParameter* VstSynth::ParameterAt(int32_t index)
{
    return index >= 0 ? FindParameter(IdOf(index)) : nullptr;
}

void VstSynth::SetParameter(int32_t index, float value)
{
    if (!ParameterAt(index))
        return;
    if (OnHostUiThread()) {
        // Queued edits stay where they are: this may be the host echoing one of them.
        UiLockGuard lock;
        SetParameterValue(IdOf(index), double(value));
    } else {
        SetParameterAwayFromUi(IdOf(index), double(value));
    }
}

float VstSynth::GetParameter(int32_t index)
{
    return ParameterAt(index) ? float(ParameterValue(IdOf(index))) : 0.0f;
}

bool VstSynth::CanParameterBeAutomated(int32_t index)
{
    return ParameterAt(index) != nullptr;
}

// A null text asks whether the call is supported.
bool VstSynth::String2Parameter(int32_t index, char* text)
{
    if (!text)
        return true;
    double value = 0;
    if (!ParameterAt(index) || !ParseNumber(text, value))
        return false;
    SetParameter(index, float(value));
    return true;
}

void VstSynth::GetParameterName(int32_t index, char* text)
{
    if (!HasPresetManager()) {
        WriteText(text, kParameterTextWidth, "<no parameters>");
        return;
    }
    if (const HostParameter* parameter = ParameterAt(index))
        WriteParameterText(text, parameter->title);
}

void VstSynth::GetParameterLabel(int32_t index, char* text)
{
    if (!HasPresetManager()) {
        WriteText(text, kParameterTextWidth, "<no parameters>");
        return;
    }
    if (const HostParameter* parameter = ParameterAt(index))
        WriteParameterText(text, parameter->units);
}

void VstSynth::GetParameterDisplay(int32_t index, char* text)
{
    if (!HasPresetManager()) {
        WriteText(text, kParameterTextWidth, "0.0");
        return;
    }
    CString display;
    if (ParameterAt(index) && ValueText(IdOf(index), ParameterValue(IdOf(index)), display))
        WriteParameterText(text, display);
}

bool VstSynth::GetParameterProperties(int32_t index, vst2::ParameterProperties* properties)
{
    if (!properties)
        return false;
    char name[kParameterTextWidth] = {};
    GetParameterName(index, name);
    std::memset(properties, 0, sizeof *properties);
    properties->stepFloat = 0.01f;
    properties->smallStepFloat = 0.001f;
    properties->largeStepFloat = 0.01f;
    const HostParameter* parameter = ParameterAt(index);
    const char* label = parameter ? parameter->title.GetString() : name;
    WriteText(properties->label, sizeof properties->label, label);
    WriteText(properties->shortLabel, sizeof properties->shortLabel, label);
    properties->flags = vst2::kVstParameterUsesFloatStep;
    return true;
}

// ---- Programs ---------------------------------------------------------------------------------

bool VstSynth::HasPrograms()
{
    return HasPresetManager() && m_header.programCount > 0;
}

int32_t VstSynth::GetProgram()
{
    return HasPrograms() ? CurrentProgram() : 0;
}

void VstSynth::SetProgram(int32_t program)
{
    if (HasPrograms())
        SelectProgram(program);
}

// The host's name is read no further than a program name is kept, terminated or not.
void VstSynth::SetProgramName(char* text)
{
    if (text && HasPrograms())
        SetCurrentProgramName(CString(text, int(strnlen(text, kProgramNameWidth))));
}

void VstSynth::GetProgramName(char* text)
{
    if (!text)
        return;
    std::memset(text, 0, kProgramNameWidth);
    WriteText(text, kProgramNameWidth,
              HasPrograms() ? PresetProgramName(CurrentProgram()).GetString() : "<no programs>");
}

bool VstSynth::GetProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (!text)
        return false;
    std::memset(text, 0, kProgramNameWidth);
    if (!HasPrograms()) {
        WriteText(text, kProgramNameWidth, "<no programs>");
        return false;
    }
    WriteText(text, kProgramNameWidth, PresetProgramName(index).GetString());
    return index >= 0 && index < m_header.programCount;
}

// ---- State ---------------------------------------------------------------------------------------

// The current program alone when the host asks for a preset, otherwise the bank of all
// programs; the bytes stay valid until the next call.
int32_t VstSynth::GetChunk(void** data, bool isPreset)
{
    if (!data || !HasPrograms() || !GetPresetChunk(m_chunk, isPreset))
        return 0;
    *data = m_chunk.data();
    return int32_t(m_chunk.size());
}

int32_t VstSynth::SetChunk(void* data, int32_t size, bool isPreset)
{
    if (!data || size < 1)
        return 0;
    return SetPresetChunk(static_cast<const BYTE*>(data), size_t(size), isPreset) ? 1 : 0;
}

// ---- Identity and pins ---------------------------------------------------------------------------

bool VstSynth::GetEffectName(char* text)
{
    if (m_header.effectName.IsEmpty())
        return false;
    WriteText(text, kEffectNameWidth, m_header.effectName.GetString());
    return true;
}

bool VstSynth::GetProductString(char* text)
{
    if (m_header.effectName.IsEmpty())
        return false;
    WriteText(text, kVendorWidth, m_header.effectName.GetString());
    return true;
}

bool VstSynth::GetVendorString(char* text)
{
    if (m_header.vendorName.IsEmpty())
        return false;
    WriteText(text, kVendorWidth, m_header.vendorName.GetString());
    return true;
}

int32_t VstSynth::GetVendorVersion()
{
    return m_header.vendorVersion;
}

bool VstSynth::GetInputProperties(int32_t index, vst2::PinProperties* properties)
{
    if (index < 0 || index >= InputChannelCount())
        return false;
    WriteText(properties->label, kPinLabelWidth, InputChannelName(index).GetString());
    properties->flags = vst2::kVstPinIsActive | (InputChannelCount() >= 2 ? vst2::kVstPinIsStereo : 0);
    return true;
}

bool VstSynth::GetOutputProperties(int32_t index, vst2::PinProperties* properties)
{
    if (index < 0 || index >= OutputChannelCount())
        return false;
    WriteText(properties->label, kPinLabelWidth, OutputChannelName(index).GetString());
    properties->flags = vst2::kVstPinIsActive | (OutputChannelCount() >= 2 ? vst2::kVstPinIsStereo : 0);
    return true;
}

// ---- Speaker arrangement ---------------------------------------------------------------------------

// One host is known to propose stereo both ways to a plug-in with more channels and to
// hand it only two buffers each way afterwards; every other host and every other proposal
// is refused. Only while processing is off, and only narrowing: the audio thread reads
// the channel counts, and the engine has nothing to write into more channels than its own.
bool VstSynth::SetSpeakerArrangement(vst2::SpeakerArrangement* input, vst2::SpeakerArrangement* output)
{
    constexpr int32_t kStereo = 2;
    char product[vst2::kVstMaxProductStrLen];
    GetHostProductString(product);
    if (!std::strstr(product, "WaveLab") || !input || !output || !m_suspended)
        return false;
    if (input->numChannels != kStereo || output->numChannels != kStereo)
        return false;
    if (InputChannelCount() < kStereo || OutputChannelCount() < kStereo)
        return false;
    if (InputChannelCount() == kStereo && OutputChannelCount() == kStereo)
        return false;
    NarrowHostChannels(kStereo, kStereo);
    SetNumInputs(kStereo);
    SetNumOutputs(kStereo);
    m_inputArrangement = *input;
    m_outputArrangement = *output;
    IoChanged();
    return true;
}

bool VstSynth::GetSpeakerArrangement(vst2::SpeakerArrangement** input, vst2::SpeakerArrangement** output)
{
    const bool accepted = m_inputArrangement.numChannels > 0 && m_outputArrangement.numChannels > 0;
    if (input)
        *input = accepted ? &m_inputArrangement : nullptr;
    if (output)
        *output = accepted ? &m_outputArrangement : nullptr;
    return accepted && input && output;
}

bool VstSynth::ChannelsReady(float** inputs, float** outputs) const
{
    if ((InputChannelCount() > 0 && !inputs) || (OutputChannelCount() > 0 && !outputs))
        return false;
    for (int c = 0; c < InputChannelCount(); ++c)
        if (!inputs[c])
            return false;
    for (int c = 0; c < OutputChannelCount(); ++c)
        if (!outputs[c])
            return false;
    return true;
}

// Texts compared exactly, case and all.
int32_t VstSynth::CanDo(char* text)
{
    static const CanDoAnswer kAnswers[] = {
        {"receiveVstEvents", [](VstSynth&) { return 1; }},
        {"receiveVstMidiEvent", [](VstSynth& s) { return s.HasMidiInput() ? 1 : -1; }},
        {"sendVstMidiEvent", [](VstSynth& s) { return s.HasMidiOutput() ? 1 : -1; }},
        {"sendVstEvents", [](VstSynth&) { return 1; }},
        {"receiveVstTimeInfo", [](VstSynth&) { return 1; }},
    };
    if (!text)
        return -1;
    for (const CanDoAnswer& answer : kAnswers)
        if (std::strcmp(text, answer.text) == 0)
            return answer.answer(*this);
    return -1;
}
