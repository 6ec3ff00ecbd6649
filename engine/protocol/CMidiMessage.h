#pragma once
// The MIDI message record that every MIDI message of the system travels as: between the
// host and the schematic, along Midi links, through the Ruby API, inside timed events and
// to and from MIDI ports. A value type that owns its system-exclusive bytes.
#include "platform/win/WinTypes.h"

class CMidiMessage {
public:
    CMidiMessage() = default;
    CMidiMessage(const CMidiMessage& other) { CopyFrom(other); }
    CMidiMessage& operator=(const CMidiMessage& other);
    CMidiMessage(CMidiMessage&& other) noexcept;
    CMidiMessage& operator=(CMidiMessage&& other) noexcept;
    ~CMidiMessage();

    // A channel message or system message from its status byte: status = byte & 0xF0,
    // channel = low nibble + 1 (so 0xF8 lives as status 0xF0, channel 9).
    void InitShort(BYTE statusByte, BYTE data1, BYTE data2);
    // status & 0xF0 with the channel as given (0 to 16, 0 meaning none).
    void InitFields(int status, int channel, int data1, int data2);
    // A WinMM short message: status in bits 0-7, data1 in 8-15, data2 in 16-23.
    void InitPacked(DWORD packed);
    // Takes over the bytes (F0 ... F7 included), which must come from new BYTE[].
    void InitSysex(BYTE* bytes, DWORD length);
    // Port, fields and length; the SysEx bytes are duplicated.
    void CopyFrom(const CMidiMessage& other);

    BYTE GetStatusByte() const;
    DWORD GetPacked() const;
    bool IsSysex() const { return m_sysex != nullptr; }

    int16_t m_port = -1; // -1: none
    BYTE m_status = 0;   // high nibble 0x80 .. 0xF0; 0 for SysEx
    BYTE m_channel = 0;  // 1 to 16; 0 means none
    BYTE m_data1 = 0;
    BYTE m_data2 = 0;
    BYTE* m_sysex = nullptr;
    DWORD m_sysexLength = 0;

private:
    void FreeSysex();
};
