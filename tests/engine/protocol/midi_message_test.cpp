/*
 * Checks the short and the sysex form of a MIDI message. Short messages run from a table: each row
 * fills a message through one of three initialisers, and the fields, the status byte and the
 * packed word are read back. The sysex test follows one heap buffer through copy, move and
 * re-initialisation, where pointer and length have to change together.
 */
#include "engine/protocol/CMidiMessage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MidiMessage, ShortFieldsAndPackedForms)
{
    struct Case {
        const char* name;
        void (*init)(CMidiMessage&);
        int status, channel, data1, data2;
        BYTE statusByte;
        DWORD packed;
    };
    // A packed word holds the status byte lowest, then data1, then data2: 0x93, 60 (0x3C) and 100
    // (0x64) give 0x643C93. Channels count from 1, so a low nibble of 3 reads as 4. Data bytes
    // keep seven bits, so 200 becomes 72.
    const Case cases[] = {
        {"short note-on", [](CMidiMessage& m) { m.InitShort(0x93, 60, 100); }, 0x90, 4, 60, 100,
         0x93, 0x643C93},
        {"fields masked", [](CMidiMessage& m) { m.InitFields(0x9F, 16, 60, 200); }, 0x90, 16, 60, 72,
         0x9F, 0x483C9F},
        {"no channel", [](CMidiMessage& m) { m.InitFields(0xC0, 0, 5, 0); }, 0xC0, 0, 5, 0, 0xC0,
         0x05C0},
        {"system message", [](CMidiMessage& m) { m.InitShort(0xF8, 0, 0); }, 0xF0, 9, 0, 0, 0xF8,
         0xF8},
        {"packed", [](CMidiMessage& m) { m.InitPacked(0x7F40B1); }, 0xB0, 2, 0x40, 0x7F, 0xB1,
         0x7F40B1},
    };
    for (const Case& c : cases) {
        CMidiMessage m;
        // A stale port shows that the row's initialiser also resets it to -1.
        m.m_port = 3;
        c.init(m);
        EXPECT_EQ(m.m_status, c.status) << c.name;
        EXPECT_EQ(m.m_channel, c.channel) << c.name;
        EXPECT_EQ(m.m_data1, c.data1) << c.name;
        EXPECT_EQ(m.m_data2, c.data2) << c.name;
        EXPECT_EQ(m.m_port, -1) << c.name;
        EXPECT_FALSE(m.IsSysex()) << c.name;
        EXPECT_EQ(m.GetStatusByte(), c.statusByte) << c.name;
        EXPECT_EQ(m.GetPacked(), c.packed) << c.name;
    }
}

TEST(MidiMessage, SysexBytesAreOwnedAndCopiedIndependently)
{
    const BYTE dump[] = {0xF0, 0x41, 0x10, 0xF7};
    BYTE* bytes = new BYTE[sizeof dump];
    std::memcpy(bytes, dump, sizeof dump);
    CMidiMessage original;
    original.InitFields(0x90, 1, 60, 100);
    // The message takes over the array, so the test does not delete it.
    original.InitSysex(bytes, sizeof dump);
    EXPECT_TRUE(original.IsSysex());
    EXPECT_EQ(original.m_status, 0);
    EXPECT_EQ(original.m_channel, 0);
    {
        // The copy dies with this block; the comparison after it shows that the original's buffer
        // survived.
        CMidiMessage copy(original);
        ASSERT_NE(copy.m_sysex, original.m_sysex);
        EXPECT_EQ(copy.m_sysexLength, sizeof dump);
        EXPECT_EQ(std::memcmp(copy.m_sysex, dump, sizeof dump), 0);
    }
    EXPECT_EQ(std::memcmp(original.m_sysex, dump, sizeof dump), 0);

    CMidiMessage moved(std::move(original));
    EXPECT_EQ(original.m_sysex, nullptr);
    EXPECT_EQ(moved.m_sysexLength, sizeof dump);
    moved.InitShort(0x80, 60, 0);
    EXPECT_FALSE(moved.IsSysex());
    EXPECT_EQ(moved.m_sysexLength, 0u);
}

TEST(MidiMessage, CopyOfAShortMessageHasNoSysex)
{
    CMidiMessage a;
    a.InitFields(0xE0, 3, 1, 2);
    a.m_port = 7;
    CMidiMessage b;
    b.CopyFrom(a);
    EXPECT_EQ(b.m_port, 7);
    EXPECT_EQ(b.GetPacked(), a.GetPacked());
    EXPECT_EQ(b.m_sysex, nullptr);
    // Self-assignment, which must not clear the fields before reading them.
    const CMidiMessage& alias = b;
    b = alias;
    EXPECT_EQ(b.GetPacked(), a.GetPacked());
}

} // namespace
