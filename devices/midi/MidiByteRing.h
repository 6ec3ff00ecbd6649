#pragma once
// The bytes of an input port's events on their way from the port library's thread to the
// port's delivery thread: one writer, one reader, a buffer allocated once. Writing never
// allocates and never waits; a message that does not fit is dropped and counted.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class MidiByteRing {
public:
    // capacity: bytes of the buffer, framing included (4 bytes a message).
    explicit MidiByteRing(size_t capacity);
    MidiByteRing(const MidiByteRing&) = delete;
    MidiByteRing& operator=(const MidiByteRing&) = delete;

    // Writer side. False (and one more drop) when the message does not fit now.
    bool Push(const uint8_t* bytes, size_t size);
    // Reader side: the oldest message into out (at least MaxMessageBytes long); its size,
    // or -1 when the ring is empty.
    long Pop(uint8_t* out);

    size_t MaxMessageBytes() const { return m_capacity - kFrameBytes; }
    uint64_t DroppedCount() const { return m_dropped.load(std::memory_order_relaxed); }

    // Waiting for messages (reader side): a sequence number that changes with every push.
    const std::atomic<uint32_t>& PushSequence() const { return m_pushes; }
    // Wakes a reader waiting on the sequence (used to stop it).
    void Wake();

private:
    static constexpr size_t kFrameBytes = 4;
    void CopyIn(size_t at, const uint8_t* bytes, size_t size);
    void CopyOut(size_t at, uint8_t* out, size_t size) const;

    const size_t m_capacity;
    std::unique_ptr<uint8_t[]> m_bytes;
    std::atomic<size_t> m_written{0}; // total bytes written, framing included
    std::atomic<size_t> m_read{0};
    std::atomic<uint64_t> m_dropped{0};
    std::atomic<uint32_t> m_pushes{0};
};
