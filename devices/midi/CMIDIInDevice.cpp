/*
 * Carries MIDI from the port's callback through a ring to a delivery thread that parses each event
 * for the current receiver. Open, StartRecording, StopRecording and Close move the device between
 * its three states, and the thread exists only while recording. Stopping relies on a flag and a
 * wake-up, removing a receiver on the delivery lock.
 */
#include "devices/midi/CMIDIInDevice.h"

#include "devices/midi/MidiDeviceExceptions.h"
#include "devices/midi/MidiEventParser.h"
#include "engine/synth/IMIDIInReceiver.h"

#include <new>

namespace {

// Adds the device id to each parsed message. It lives for one Deliver call, whose lock keeps the
// referenced receiver from being removed meanwhile.
class ReceiverSink final : public IMidiEventSink {
public:
    ReceiverSink(IMIDIInReceiver& receiver, int deviceId) : m_receiver(receiver), m_deviceId(deviceId) {}
    void OnMidiEvent(CMidiMessage& message, bool error) override
    {
        if (error)
            m_receiver.ReceiveMidiError(m_deviceId, &message);
        else
            m_receiver.ReceiveMidi(m_deviceId, &message);
    }

private:
    IMIDIInReceiver& m_receiver;
    int m_deviceId;
};

} // namespace

// The try covers the member initialisers, where both buffers are allocated; one inside the body
// would miss them.
CMIDIInDevice::CMIDIInDevice(int deviceId) try : m_deviceId(deviceId),
                                                 m_ring(kRingBytes),
                                                 m_message(new uint8_t[kRingBytes]) {
} catch (const std::bad_alloc&) {
    throw CMIDIInMemFailure();
}

CMIDIInDevice::~CMIDIInDevice()
{
    Close();
}

void CMIDIInDevice::Open(IMidiBackend& backend, const std::string& portName)
{
    // Closing first means a failed open leaves the device in state 0 without a port.
    Close();
    try {
        m_port = backend.OpenInput(portName, &CMIDIInDevice::OnPortBytes, this);
    } catch (const MidiBackendError& e) {
        throw CMIDIInException(e.what());
    }
    if (!m_port)
        throw CMIDIInException("The MIDI input port \"" + portName + "\" is no longer there.");
    m_state = 1;
}

void CMIDIInDevice::StartRecording()
{
    // This also prevents a second thread being assigned over a running one, which would end the
    // program.
    if (m_state != 1)
        return;
    m_stopDelivery = false;
    m_delivery = std::thread([this] { DeliveryLoop(); });
    m_state = 2;
}

void CMIDIInDevice::StopRecording()
{
    if (m_state != 2)
        return;
    m_state = 1;
    // The flag is set before the wake-up; otherwise the thread could wake, still read false and
    // wait again, and join would not return. A receiver must not call this from a delivery, as the
    // thread would join itself.
    m_stopDelivery = true;
    m_ring.Wake();
    m_delivery.join();
}

void CMIDIInDevice::Close()
{
    // The port first: once it is closed no callback writes to the ring.
    m_port.reset();
    StopRecording();
    m_state = 0;
}

void CMIDIInDevice::RemoveReceiver(IMIDIInReceiver* receiver)
{
    IMIDIInReceiver* expected = receiver;
    if (!m_receiver.compare_exchange_strong(expected, nullptr))
        return;
    // Deliver reads the receiver under this lock, so once it is obtained, a delivery that saw the
    // old pointer has ended and later ones find null. Calling this from within a delivery would
    // lock the mutex twice on one thread.
    std::lock_guard<std::mutex> waitForDelivery(m_deliveryLock);
}

void CMIDIInDevice::OnPortBytes(const uint8_t* bytes, size_t size, void* self)
{
    // Without a receiver the message is dropped as it arrives, not handed to a later one.
    auto* device = static_cast<CMIDIInDevice*>(self);
    if (device->m_receiver.load(std::memory_order_acquire))
        device->m_ring.Push(bytes, size);
}

void CMIDIInDevice::DeliveryLoop()
{
    for (;;) {
        // Read before the ring is emptied: an event pushed after the last Pop changes the number,
        // so the wait returns at once instead of missing it.
        const uint32_t seen = m_ring.PushSequence().load(std::memory_order_acquire);
        for (long size; (size = m_ring.Pop(m_message.get())) >= 0;)
            Deliver(size);
        // Tested after the ring is emptied, so events already queued are delivered before the
        // thread ends.
        if (m_stopDelivery)
            return;
        m_ring.PushSequence().wait(seen, std::memory_order_acquire);
    }
}

void CMIDIInDevice::Deliver(long size)
{
    // Taken before the pointer is read; the other order would let RemoveReceiver return between
    // the read and the call.
    std::lock_guard<std::mutex> delivering(m_deliveryLock);
    IMIDIInReceiver* receiver = m_receiver.load();
    if (!receiver)
        return;
    ReceiverSink sink(*receiver, m_deviceId);
    try {
        ParseMidiEvent(m_message.get(), size_t(size), sink);
    } catch (...) {
        // A receiver's failure ends that event only, never the port's delivery.
    }
}
