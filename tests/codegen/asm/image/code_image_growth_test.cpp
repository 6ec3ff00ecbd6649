// The code image's lists and sections as they grow: room reserved for a text's code, and
// relocation records added while their list moves.
#include "codegen/asm/image/CCodeImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const CCodeImage& image, int section)
{
    const BYTE* data = image.GetSectionData(section);
    return std::vector<BYTE>(data, data + image.GetSectionSize(section));
}

// The same bytes emitted into an image with and without room reserved first.
void EmitPattern(CCodeImage& image, int count)
{
    for (int i = 0; i < count; ++i)
        image.EmitDword(uint32_t(i) * 2654435761u);
}

TEST(CodeImageGrowth, ReservedRoomChangesNoByte)
{
    struct Case {
        size_t textLength;
        int dwords;
    };
    // Room smaller than, equal to and far beyond the code; none at all.
    const Case cases[] = {{0, 300}, {64, 300}, {4800, 300}, {1 << 20, 300}, {4000, 5000}};
    for (const Case& c : cases) {
        CCodeImage plain;
        EmitPattern(plain, c.dwords);
        CCodeImage reserved;
        reserved.ReserveCodeForText(c.textLength);
        EmitPattern(reserved, c.dwords);
        EXPECT_EQ(Bytes(reserved, 1), Bytes(plain, 1)) << c.textLength;
        EXPECT_EQ(reserved.GetSectionSize(0), 0);
    }
}

TEST(CodeImageGrowth, RoomForTextKeepsCodeAlreadyThere)
{
    CCodeImage image;
    EmitPattern(image, 10);
    const std::vector<BYTE> before = Bytes(image, 1);
    image.ReserveCodeForText(1 << 16);
    EXPECT_EQ(Bytes(image, 1), before);
    image.SetSection(0);
    image.ReserveCodeForText(1 << 16);
    image.EmitByte(0xC3);
    EXPECT_EQ(Bytes(image, 1), before);
    EXPECT_EQ(Bytes(image, 0), std::vector<BYTE>{0xC3});
}

TEST(CodeImageGrowth, RelocationNamedByAnEarlierRecordWhileTheListGrows)
{
    // Each name is taken from a record of the list the new record goes into, also when
    // that list has to move to make room.
    CCodeImage image;
    image.AddRelocation(CString("a_fairly_long_external_name_beyond_short_strings"), 0);
    for (int i = 1; i < 200; ++i) {
        const CString& earlier = image.GetRelocations()[size_t(i - 1)].name;
        if (i % 2)
            image.AddRelocation(earlier, i);
        else
            image.AddRelocation64(earlier, -i);
    }
    const std::vector<CCodeImage::Relocation>& records = image.GetRelocations();
    ASSERT_EQ(records.size(), 200u);
    int offset = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const CCodeImage::Relocation& r = records[i];
        EXPECT_STREQ(r.name, "a_fairly_long_external_name_beyond_short_strings") << i;
        const bool wide = i > 0 && i % 2 == 0;
        EXPECT_EQ(r.wide, wide) << i;
        EXPECT_EQ(r.section, 1);
        EXPECT_EQ(r.offset, offset) << i;
        EXPECT_EQ(r.addend, wide ? -int(i) : int(i)) << i;
        offset += wide ? 8 : 4;
    }
    EXPECT_EQ(image.GetSectionSize(1), offset);
    // Bound by that name, every field holds the address plus its addend.
    ASSERT_TRUE(image.BindExternal(records[0].name, 0x1000));
    for (const CCodeImage::Relocation& r : records) {
        uint64_t value = 0;
        std::memcpy(&value, image.GetSectionData(1) + r.offset, r.wide ? 8 : 4);
        const uint64_t expected = 0x1000 + uint64_t(int64_t(r.addend));
        EXPECT_EQ(value, r.wide ? expected : uint32_t(expected)) << r.offset;
    }
}

} // namespace
