/*
 * Carries messages from one writer thread to one reader thread through a fixed circular buffer,
 * each behind a four-byte length. Push copies length and bytes in and then publishes the new write
 * total. Pop reads that total, copies the oldest message out and publishes the read total, which
 * frees the space. Both totals count bytes ever moved, and only their remainder by the capacity is
 * a buffer position.
 */
#include "devices/midi/MidiByteRing.h"

#include <algorithm>
#include <cstring>

MidiByteRing::MidiByteRing(size_t capacity) : m_capacity(capacity), m_bytes(new uint8_t[capacity]) {}

void MidiByteRing::CopyIn(size_t at, const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return; // an empty message may come without bytes at all
    const size_t start = at % m_capacity;
    // A block that runs past the end continues at the front: with capacity 16, at 30 and size 4,
    // two bytes go to 14 and 15 and two to 0 and 1.
    const size_t first = std::min(size, m_capacity - start);
    std::memcpy(m_bytes.get() + start, bytes, first);
    std::memcpy(m_bytes.get(), bytes + first, size - first);
}

void MidiByteRing::CopyOut(size_t at, uint8_t* out, size_t size) const
{
    if (size == 0)
        return;
    const size_t start = at % m_capacity;
    const size_t first = std::min(size, m_capacity - start);
    std::memcpy(out, m_bytes.get() + start, first);
    std::memcpy(out + first, m_bytes.get(), size - first);
}

bool MidiByteRing::Push(const uint8_t* bytes, size_t size)
{
    const size_t written = m_written.load(std::memory_order_relaxed);
    const size_t read = m_read.load(std::memory_order_acquire);
    // The first test also keeps the sum on the right from overflowing. With capacity 16 and 10
    // bytes unread, a 2-byte message just fits and a 3-byte one is dropped.
    if (size > MaxMessageBytes() || m_capacity - (written - read) < size + kFrameBytes) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const uint32_t length = uint32_t(size);
    uint8_t frame[kFrameBytes];
    std::memcpy(frame, &length, kFrameBytes);
    CopyIn(written, frame, kFrameBytes);
    CopyIn(written + kFrameBytes, bytes, size);
    // Published only after both copies: the reader's acquire load of this total then sees the
    // complete message.
    m_written.store(written + kFrameBytes + size, std::memory_order_release);
    m_pushes.fetch_add(1, std::memory_order_release);
    m_pushes.notify_one();
    return true;
}

long MidiByteRing::Pop(uint8_t* out)
{
    const size_t read = m_read.load(std::memory_order_relaxed);
    const size_t written = m_written.load(std::memory_order_acquire);
    if (written == read)
        return -1;
    uint8_t frame[kFrameBytes];
    CopyOut(read, frame, kFrameBytes);
    uint32_t length = 0;
    std::memcpy(&length, frame, kFrameBytes);
    // The copy trusts out to be large enough, as length is not checked against it.
    CopyOut(read + kFrameBytes, out, length);
    m_read.store(read + kFrameBytes + length, std::memory_order_release);
    return long(length);
}

void MidiByteRing::Wake()
{
    m_pushes.fetch_add(1, std::memory_order_release);
    m_pushes.notify_all();
}
