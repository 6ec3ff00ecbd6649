/*
 * Checks the stored form of a plug-in description and the category text that a type index gives.
 * Saved and Loaded take a CPluginInfo to bytes and back through a memory file, so the tests can
 * compare, patch or cut those bytes. An exception from Load passes straight out of Loaded.
 */
#include "shell/CPluginInfo.h"

#include "platform/mfc/CMemFile.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using shell_test::Bytes;

Bytes Saved(const CPluginInfo& info)
{
    CMemFile file(1024);
    {
        // The inner scope ends the archive before the length is taken, so that what it still
        // buffers has reached the file.
        CArchive ar(&file, CArchive::store);
        info.Save(ar);
    }
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

CPluginInfo Loaded(const Bytes& bytes)
{
    CMemFile file(1024);
    file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CPluginInfo info;
    info.Load(ar);
    return info;
}

TEST(PluginInfo, SubCategoryTexts)
{
    // An index outside the known range gives the same text as index 0: 26, -1 and 255 all expect
    // "Fx".
    const std::pair<int, const char*> cases[] = {
        {0, "Fx"},         {1, "Fx|Analyzer"}, {9, "Fx|Instrument|External"}, {18, "Fx|Tools"},
        {19, "Instrument"}, {25, "Instrument|Synth|Sampler"}, {26, "Fx"}, {-1, "Fx"}, {255, "Fx"},
    };
    for (const auto& [index, text] : cases)
        EXPECT_STREQ(GetPluginSubCategories(index), text) << index;
}

TEST(PluginInfo, StoredFormIsTheFieldsInOrder)
{
    CPluginInfo info;
    EXPECT_EQ(info.m_version, 1);
    info.m_typeIndex = 0x113; // only the low byte is stored
    info.m_name = "Synth";
    info.m_vendor = "V";
    info.m_version = 0x01020304;
    info.m_classId[0] = 0xAA;
    info.m_classId[15] = 0xBB;
    info.m_resizable = true;
    info.m_zoom = 1.5f;
    info.m_triggerLimitMode = 1;
    const Bytes bytes = Saved(info);
    // Offsets in these 41 bytes: type 0, name length 1, vendor length 7, version 11 to 14 with the
    // low byte first, class id 15 to 30, the two flags 31 and 32, zoom 33 to 36 (1.5 is
    // 0x3FC00000), trigger limit mode 37 to 40.
    const Bytes expected = {0x13, 5, 'S', 'y', 'n', 't', 'h', 1, 'V', 0, 0, 4, 3, 2, 1,
                            0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xBB,
                            1, 0, 0x00, 0x00, 0xC0, 0x3F, 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    Bytes odd = expected;
    odd[31] = 5; // any nonzero byte is set, and is written back as 1
    odd[32] = 1;
    const CPluginInfo read = Loaded(odd);
    EXPECT_EQ(read.m_typeIndex, 0x13);
    EXPECT_EQ(read.m_name, "Synth");
    EXPECT_TRUE(read.m_resizable);
    EXPECT_TRUE(read.m_secondFlag);
    EXPECT_EQ(read.m_zoom, 1.5f);
    Bytes back = Saved(read);
    EXPECT_EQ(back[31], 1);
    EXPECT_EQ(back[32], 1);
}

TEST(PluginInfo, ShortOrMisusedStreamsRaiseTheArchiveError)
{
    const Bytes whole = Saved(CPluginInfo());
    // The cuts leave nothing, the type byte alone, ten bytes, and all but the last byte.
    for (size_t cut : {size_t(0), size_t(1), size_t(10), whole.size() - 1})
        EXPECT_THROW(Loaded(Bytes(whole.begin(), whole.begin() + long(cut))), CArchiveException)
            << cut;
    CMemFile file(1024);
    CArchive storing(&file, CArchive::store);
    CPluginInfo info;
    EXPECT_THROW(info.Load(storing), CArchiveException);
}

} // namespace
