#pragma once
// The process-wide MIDI device layer as the engine reaches it: 100 input and 100 output
// slots over the machine's MIDI ports. The device library installs the operations when the
// component classes are registered; before that there are no ports, opens and sends
// answer false. Counts and names are those of the ports there were at first use.
#include "platform/mfc/CString.h"

class CMidiMessage;
class IMIDIInReceiver;

struct MidiDeviceOperations {
    int (*inputCount)() = nullptr;
    int (*outputCount)() = nullptr;
    CString (*inputName)(int index) = nullptr;
    CString (*outputName)(int index) = nullptr;
    bool (*openInput)(IMIDIInReceiver* receiver, int index) = nullptr;
    bool (*openOutput)(int index) = nullptr;
    bool (*send)(int index, const CMidiMessage& message) = nullptr;
    void (*removeReceiver)(IMIDIInReceiver* receiver) = nullptr;
};
void InstallMidiDeviceOperations(const MidiDeviceOperations& operations);

constexpr int kMidiDeviceSlots = 100;

int MidiDevices_InputCount();
int MidiDevices_OutputCount();
// The port's name; empty for an index out of range.
CString MidiDevices_InputName(int index);
CString MidiDevices_OutputName(int index);
// Opens (again) and starts input port index with that receiver, the slot's receiver from
// now on. The caller holds no lock the receiver takes while delivering.
bool MidiDevices_OpenInput(IMIDIInReceiver* receiver, int index);
bool MidiDevices_OpenOutput(int index);
// False when the slot is empty or the port refused the message; never throws.
bool MidiDevices_Send(int index, const CMidiMessage& message);
// Clears the receiver from every input slot; returns once no delivery to it runs.
void MidiDevices_RemoveReceiver(IMIDIInReceiver* receiver);
