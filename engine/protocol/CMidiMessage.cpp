/*
 * Fills, copies and moves a MIDI message and converts it to and from its packed form. Short
 * messages pass from InitPacked through InitShort to InitFields with status and channel split;
 * GetStatusByte and GetPacked join them again. The heap buffer has a single owner: a copy
 * duplicates it and a move leaves the source without it.
 */
#include "engine/protocol/CMidiMessage.h"

#include <cstring>
#include <utility>

CMidiMessage& CMidiMessage::operator=(const CMidiMessage& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CMidiMessage::CMidiMessage(CMidiMessage&& other) noexcept
    : m_port(other.m_port),
      m_status(other.m_status),
      m_channel(other.m_channel),
      m_data1(other.m_data1),
      m_data2(other.m_data2),
      m_sysex(std::exchange(other.m_sysex, nullptr)),
      m_sysexLength(std::exchange(other.m_sysexLength, 0))
{
}

CMidiMessage& CMidiMessage::operator=(CMidiMessage&& other) noexcept
{
    // Without this test a self-move would free the bytes it is about to take.
    if (this != &other) {
        FreeSysex();
        m_port = other.m_port;
        m_status = other.m_status;
        m_channel = other.m_channel;
        m_data1 = other.m_data1;
        m_data2 = other.m_data2;
        m_sysex = std::exchange(other.m_sysex, nullptr);
        m_sysexLength = std::exchange(other.m_sysexLength, 0);
    }
    return *this;
}

CMidiMessage::~CMidiMessage()
{
    FreeSysex();
}

void CMidiMessage::FreeSysex()
{
    delete[] m_sysex;
    m_sysex = nullptr;
    m_sysexLength = 0;
}

void CMidiMessage::InitShort(BYTE statusByte, BYTE data1, BYTE data2)
{
    InitFields(statusByte & 0xF0, (statusByte & 0x0F) + 1, data1, data2);
}

void CMidiMessage::InitFields(int status, int channel, int data1, int data2)
{
    FreeSysex();
    m_status = BYTE(status & 0xF0);
    m_channel = BYTE(channel);
    m_data1 = BYTE(data1 & 0x7F);
    m_data2 = BYTE(data2 & 0x7F);
    m_port = -1;
}

void CMidiMessage::InitPacked(DWORD packed)
{
    // 0x403C90 gives status 0x90, channel 1, data1 0x3C and data2 0x40.
    InitShort(BYTE(packed), BYTE(packed >> 8), BYTE(packed >> 16));
}

void CMidiMessage::InitSysex(BYTE* bytes, DWORD length)
{
    // Handing the message its own buffer again must not free it, or m_sysex would be left
    // dangling.
    if (bytes != m_sysex)
        FreeSysex();
    m_status = m_channel = m_data1 = m_data2 = 0;
    m_sysex = bytes;
    m_sysexLength = length;
    m_port = -1;
}

void CMidiMessage::CopyFrom(const CMidiMessage& other)
{
    if (this == &other)
        return;
    FreeSysex();
    m_port = other.m_port;
    m_status = other.m_status;
    m_channel = other.m_channel;
    m_data1 = other.m_data1;
    m_data2 = other.m_data2;
    m_sysexLength = other.m_sysexLength;
    // FreeSysex left m_sysex null, which is already right for a source without bytes.
    if (other.m_sysex && other.m_sysexLength > 0) {
        m_sysex = new BYTE[other.m_sysexLength];
        std::memcpy(m_sysex, other.m_sysex, other.m_sysexLength);
    }
}

BYTE CMidiMessage::GetStatusByte() const
{
    if (m_channel == 0)
        return m_status;
    // Undoes the + 1 of InitShort: status 0xF0 with channel 9 gives 0xF0 | 8 = 0xF8.
    return BYTE(m_status | ((m_channel - 1) & 0x0F));
}

DWORD CMidiMessage::GetPacked() const
{
    return DWORD(GetStatusByte()) + (DWORD(m_data1) << 8) + (DWORD(m_data2) << 16);
}
