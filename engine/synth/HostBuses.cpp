// The host's buses: the four end points that stand for them in the top module, their
// names and channel counts, and the calls the engine passes on to the plug-in shell.
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/modules/ModuleContents.h"
#include "base/RunMode.h"
#include "engine/synth/IVstPlugin.h"

namespace {

constexpr int kHostCallbackAutomate = 7;
// The type ids of the four bus components.
constexpr int kHostMidiInputType = 6;
constexpr int kPluginAudioInputType = 207;
constexpr int kHostMidiOutputType = 331;
constexpr int kPluginAudioOutputType = 332;
constexpr int kInputX = 1;
constexpr int kOutputX = 200;
constexpr int kEndPointY = 10;

CInst* CreateInTopModule(CSynth* synth, int typeId, int x)
{
    CInstCustom* top = synth->GetTopModule();
    if (!top)
        return nullptr;
    CInst* component = CreateInstanceOfType(top, typeId, synth, x, kEndPointY);
    if (component)
        top->GetContents().AddComponent(component);
    return component;
}

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

CString NameOr(const CString& name, const char* fallback)
{
    const CString trimmed = Trimmed(name);
    return trimmed.IsEmpty() ? CString(fallback) : trimmed;
}

CString NumberedName(const CString& label, const char* format, int channel)
{
    CString name = Trimmed(label);
    if (name.IsEmpty())
        name.Format(format, channel + 1);
    return name;
}

} // namespace

void CSynth::LinkHostAudioInput(CInst* rootOwner, int rootInput, const CString& name)
{
    if (!m_pluginInput)
        CreateInTopModule(this, kPluginAudioInputType, kInputX); // registers itself
    if (!m_pluginInput)
        return;
    CConnectorOut* output = m_pluginInput->AddOutput();
    if (!output)
        return;
    output->SetName(name);
    CInst* source = m_pluginInput->AsInst();
    m_topModule->AddLink(source, source->GetOutputCount() - 1, rootOwner, rootInput);
}

void CSynth::LinkHostAudioOutput(CInst* rootOwner, int rootOutput, const CString& name)
{
    if (!m_pluginOutput)
        CreateInTopModule(this, kPluginAudioOutputType, kOutputX);
    if (!m_pluginOutput)
        return;
    CConnectorIn* input = m_pluginOutput->AddInput();
    if (!input)
        return;
    input->SetName(name);
    CInst* target = m_pluginOutput->AsInst();
    m_topModule->AddLink(rootOwner, rootOutput, target, target->GetInputCount() - 1);
}

void CSynth::LinkHostMidiInput(CInst* rootOwner, int rootInput, const CString& name)
{
    if (!m_hostMidiIn) {
        m_hostMidiIn = dynamic_cast<IHostMidiInput*>(CreateInTopModule(this, kHostMidiInputType, kInputX));
        if (!m_hostMidiIn)
            return;
        m_hostMidiIn->AsInst()->SetName(name);
    }
    m_topModule->AddLink(m_hostMidiIn->AsInst(), 0, rootOwner, rootInput);
}

void CSynth::LinkHostMidiOutput(CInst* rootOwner, int rootOutput, const CString& name)
{
    if (!m_hostMidiOut) {
        m_hostMidiOut = dynamic_cast<IHostMidiOutput*>(CreateInTopModule(this, kHostMidiOutputType, kInputX));
        if (!m_hostMidiOut)
            return;
        m_hostMidiOut->AsInst()->SetName(name);
    }
    m_topModule->AddLink(rootOwner, rootOutput, m_hostMidiOut->AsInst(), 0);
}

CString CSynth::GetInputBusName(int channel)
{
    CConnectorOut* output = m_pluginInput ? m_pluginInput->AsInst()->GetOutputConnector(int16_t(channel)) : nullptr;
    return NumberedName(output ? output->GetLabel() : CString(), "In%d", channel);
}

CString CSynth::GetOutputBusName(int channel)
{
    CConnectorIn* input = m_pluginOutput ? m_pluginOutput->AsInst()->GetInputConnector(int16_t(channel)) : nullptr;
    return NumberedName(input ? input->GetLabel() : CString(), "Out%d", channel);
}

CString CSynth::GetMidiInName()
{
    return NameOr(m_hostMidiIn ? m_hostMidiIn->AsInst()->GetName() : CString(), "MidiIn");
}

CString CSynth::GetMidiOutName()
{
    return NameOr(m_hostMidiOut ? m_hostMidiOut->AsInst()->GetName() : CString(), "MidiOut");
}

int CSynth::GetPluginInputChannelCount()
{
    return m_pluginInput ? m_pluginInput->AsInst()->GetOutputCount() : 0;
}

void CSynth::SetHostInputChannelCount(int channels)
{
    if (m_pluginInput)
        m_pluginInput->SetHostChannelCount(channels);
}

int CSynth::GetPluginOutputChannelCount()
{
    return m_pluginOutput ? m_pluginOutput->AsInst()->GetInputCount() : 0;
}

void CSynth::ReceiveHostMidi(CMidiMessage* message)
{
    if (!message)
        return;
    // Redraws the delivery triggers wait for the next tick, on the UI thread.
    DeferredRedrawScope deferRedraws;
    // Controller 120 on any channel, whatever its value, resets once per burst.
    if (message->m_status == 0xB0 && message->m_data1 == 120 && !message->IsSysex())
        ResetDspState();
    if (m_hostMidiIn)
        m_hostMidiIn->ReceiveMidi(*message);
}

void CSynth::SendHostMidiOut(CMidiMessage* message)
{
    if (m_vstPlugin)
        m_vstPlugin->SendMidi(message);
}

void CSynth::AutomateHostParameter(int index, float value)
{
    if (m_vstPlugin)
        m_vstPlugin->PerformEdit(index, value);
    if (IsFLStudioRunMode() && m_hostCallback && m_hostCallbackData) {
        int32_t parameter = index;
        float parameterValue = value;
        void* pair[2] = {&parameter, &parameterValue};
        m_hostCallback(m_hostCallbackData, kHostCallbackAutomate, pair);
    }
}

void CSynth::SetAutomationRecording(int index, bool begin)
{
    if (m_vstPlugin)
        m_vstPlugin->SetEditing(index, begin);
}

void CSynth::SetHostLatency(int samples)
{
    if (m_vstPlugin)
        m_vstPlugin->SetLatency(samples);
}
