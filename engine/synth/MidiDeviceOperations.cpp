#include "engine/synth/MidiDeviceOperations.h"

#include "engine/protocol/services/EngineSeams.h"

namespace {

MidiDeviceOperations& Operations()
{
    static MidiDeviceOperations operations;
    return operations;
}

} // namespace

void InstallMidiDeviceOperations(const MidiDeviceOperations& operations)
{
    Operations() = operations;
}

int MidiDevices_InputCount()
{
    return Operations().inputCount ? Operations().inputCount() : 0;
}

int MidiDevices_OutputCount()
{
    return Operations().outputCount ? Operations().outputCount() : 0;
}

CString MidiDevices_InputName(int index)
{
    return Operations().inputName ? Operations().inputName(index) : CString();
}

CString MidiDevices_OutputName(int index)
{
    return Operations().outputName ? Operations().outputName(index) : CString();
}

bool MidiDevices_OpenInput(IMIDIInReceiver* receiver, int index)
{
    return Operations().openInput && Operations().openInput(receiver, index);
}

bool MidiDevices_OpenOutput(int index)
{
    return Operations().openOutput && Operations().openOutput(index);
}

bool MidiDevices_Send(int index, const CMidiMessage& message)
{
    return Operations().send && Operations().send(index, message);
}

void MidiDevices_RemoveReceiver(IMIDIInReceiver* receiver)
{
    NotifyEngineSeam("MidiDevices_RemoveReceiver", receiver);
    if (Operations().removeReceiver)
        Operations().removeReceiver(receiver);
}
