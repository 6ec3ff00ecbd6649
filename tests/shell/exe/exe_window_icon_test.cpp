// The window icon taken from a product's icon file: the first image, however many follow
// and whichever is larger, and nothing from a file whose first image is not all there.
#include "platform/gdiplus/GdiplusStartup.h"
#include "shell/exe/ExeWindowIcon.h"
#include "tests/support/TestIconFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace test_icon;

class ExeWindowIcon : public ::testing::Test {
protected:
    Gdiplus::GdiplusSession session;
};

} // namespace

TEST_F(ExeWindowIcon, TheFirstImageGivesWidthHeightAndItsPixelsFromTheTopRowDown)
{
    const std::vector<unsigned long> icon = WindowIconOf(IconFile({3, 8}));
    ASSERT_EQ(icon.size(), 2u + 9u);
    EXPECT_EQ(icon[0], 3u);
    EXPECT_EQ(icon[1], 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(icon[2 + size_t(y * 3 + x)], PixelOf(0, x, y)) << x << "," << y;
}

TEST_F(ExeWindowIcon, AFileWhoseFirstImageIsNotAllThereGivesNone)
{
    const Bytes whole = IconFile({3, 8});
    auto with = [&](size_t at, uint32_t value, int width) {
        Bytes b = whole;
        Put(b, at, value, width);
        return b;
    };
    Bytes notAnImage = whole;
    for (size_t i = 6 + 32; i < notAnImage.size(); ++i)
        notAnImage[i] = 0x5A;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"inside the directory", Bytes(whole.begin(), whole.begin() + 20)},
        {"a cursor file", with(2, 2, 2)},
        {"no image", with(4, 0, 2)},
        {"an image inside the directory", with(6 + 12, 6, 4)},
        {"an image starting beyond the end", with(6 + 12, uint32_t(whole.size()) + 1, 4)},
        {"an image longer than the file", with(6 + 8, uint32_t(whole.size()), 4)},
        {"an image size that wraps", with(6 + 8, 0xFFFFFFFFu, 4)},
        {"bytes that are no picture", notAnImage},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(WindowIconOf(c.bytes).empty()) << c.what;
}
