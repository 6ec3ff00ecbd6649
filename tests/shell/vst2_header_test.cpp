// The VST 2 plug-in header as the export writes it and the plug-in reads it.
#include "platform/mfc/CMemFile.h"
#include "shell/SchematicHead.h"
#include "shell/Vst2PluginHeader.h"

#include <gtest/gtest.h>

namespace {

std::vector<BYTE> Written(const Vst2PluginHeader& header)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        header.Save(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

Vst2PluginHeader ReadBack(const std::vector<BYTE>& bytes)
{
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    Vst2PluginHeader header;
    header.Load(ar);
    ar.Abort();
    return header;
}

} // namespace

TEST(Vst2Header, ReadsWhatItWritesAndNegativeCountsAsZero)
{
    Vst2PluginHeader written;
    written.programCount = -4;
    written.parameterCount = 12;
    written.uniqueId = "abcd";
    written.instrument = true;
    written.effectName = "Synth";
    written.vendorName = "Plexa";
    written.vendorVersion = 3;
    written.noWaveTableFiles = true;
    written.codeMemorySize = 1 << 20;
    written.rubyTimeout = 250;
    written.triggerLimitMode = 1;
    const Vst2PluginHeader read = ReadBack(Written(written));
    EXPECT_EQ(read.programCount, 0);
    EXPECT_EQ(read.parameterCount, 12);
    EXPECT_EQ(read.effectName, "Synth");
    EXPECT_EQ(read.vendorName, "Plexa");
    EXPECT_EQ(read.vendorVersion, 3);
    EXPECT_TRUE(read.instrument);
    EXPECT_TRUE(read.noWaveTableFiles);
    EXPECT_EQ(read.codeMemorySize, 1 << 20);
    EXPECT_EQ(read.rubyTimeout, 250);
    EXPECT_EQ(read.triggerLimitMode, 1);
}

TEST(Vst2Header, TheIdComesFromFourCharactersAsUnsignedBytes)
{
    const struct {
        const char* text;
        bool present;
        uint32_t id;
    } cases[] = {
        {"abcd", true, 0x61626364}, {"ab", false, 0}, {"\xff\x80zz", true, 0xFF807A7A},
        {"abcdef", true, 0x61626364},
    };
    for (const auto& c : cases) {
        Vst2PluginHeader header;
        header.uniqueId = c.text;
        int32_t id = 0;
        EXPECT_EQ(header.UniqueIdValue(id), c.present) << c.text;
        EXPECT_EQ(uint32_t(id), c.id) << c.text;
    }
}

TEST(Vst2Header, ATextLongerThanTheBytesLeftIsRefusedBeforeItIsRead)
{
    // Counts, then a string claiming 0xFFFE bytes with three behind it.
    std::vector<BYTE> bytes = {1, 0, 1, 0, 0xFF, 0xFE, 0xFF, 'a', 'b', 'c'};
    EXPECT_THROW(ReadBack(bytes), CArchiveException);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    EXPECT_FALSE(ReadSchematicHead(file, SchematicKind::vst2).fault.empty());
}
