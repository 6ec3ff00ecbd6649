#pragma once
// One MIDI input port of the device layer. The port library's callback only copies each
// event's bytes into the device's ring; the device's own delivery thread turns them into
// messages and hands them to the receiver, the last one that opened the device.
#include "devices/midi/MidiBackend.h"
#include "devices/midi/MidiByteRing.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class IMIDIInReceiver;

class CMIDIInDevice {
public:
    static constexpr size_t kRingBytes = 64 * 1024;

    // Throws CMIDIInMemFailure when the buffers cannot be had.
    explicit CMIDIInDevice(int deviceId);
    ~CMIDIInDevice();
    CMIDIInDevice(const CMIDIInDevice&) = delete;
    CMIDIInDevice& operator=(const CMIDIInDevice&) = delete;

    // Closes what is open, then opens the port of that name; a port that has gone or that
    // the port library refuses throws CMIDIInException. The caller holds no lock that a
    // receiver takes: closing waits for the delivery under way.
    void Open(IMidiBackend& backend, const std::string& portName);
    void StartRecording();
    void StopRecording();
    void Close();

    void SetReceiver(IMIDIInReceiver* receiver) { m_receiver.store(receiver); }
    // Clears the receiver when it is this one, and returns once no delivery to it runs.
    void RemoveReceiver(IMIDIInReceiver* receiver);

    int State() const { return m_state; }
    uint64_t DroppedCount() const { return m_ring.DroppedCount(); }

private:
    static void OnPortBytes(const uint8_t* bytes, size_t size, void* self);
    void DeliveryLoop();
    void Deliver(long size);

    const int m_deviceId;
    int m_state = 0; // 0 closed, 1 opened, 2 recording
    MidiByteRing m_ring;
    std::unique_ptr<uint8_t[]> m_message; // the delivery thread's copy of one event
    std::unique_ptr<IMidiInputPort> m_port;
    std::atomic<IMIDIInReceiver*> m_receiver{nullptr};
    std::mutex m_deliveryLock; // held by the delivery thread around each delivery
    std::atomic<bool> m_stopDelivery{false};
    std::thread m_delivery;
};
