// The measurement boards' faces at zoom 8: the 1208FS's grey bars over the connectors not
// in use, every board's terminal numbers on their rows, and the caption box of a named
// board above its face.
#include "tests/components/x86/daq/DaqBench.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace daq_test;

constexpr float kZoom = 8;
constexpr float kWidth = 14;
constexpr Gdiplus::ARGB kBar = 0xA0606060;

// Connector rows as the catalogue gives them: a connector of row r stands at 2r + 1.
std::vector<TestConnectorEntry> AtRows(const std::vector<int>& types, const std::vector<int>& rows)
{
    std::vector<TestConnectorEntry> entries;
    for (size_t k = 0; k < types.size(); ++k)
        entries.push_back({types[k], CString(), 0, float(2 * rows[k] + 1)});
    return entries;
}

std::vector<int> Consecutive(std::vector<int> rows, int from, int count)
{
    for (int k = 0; k < count; ++k)
        rows.push_back(from + k);
    return rows;
}

class DaqFaceTest : public DaqBench {
protected:
    void SetUp() override
    {
        DaqBench::SetUp();
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        Catalogue()
            .Define(k1208FSType,
                    AtRows(Types({ctInt, ctString, ctTrigger, ctInt, ctInt}, 16, {ctTrigger}),
                           Consecutive({1, 2, 3, 5, 6}, 13, 17)),
                    AtRows(Outputs(16, true), Consecutive(Consecutive({1}, 5, 8), 13, 17)))
            .SetBounds(Gdiplus::RectF(0, 0, kWidth, 60));
        Catalogue()
            .Define(kUsbTempType, AtRows(Types({ctInt, ctString, ctTrigger}, 8, {}), Consecutive({1, 2, 3}, 11, 8)),
                    AtRows(Outputs(8, false), Consecutive({1}, 3, 16)))
            .SetBounds(Gdiplus::RectF(0, 0, kWidth, 40));
    }
    void Paint(CInst* daq, float y = 0)
    {
        m_bitmap = std::make_unique<Gdiplus::Bitmap>(int(kWidth * kZoom), 500, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(m_bitmap.get());
        daq->Draw(&graphics, 0, y, kZoom, 0);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    // The top of row k, in pixels: rows start one grid unit above the first analog output.
    static float RowTop(int firstOutputRow, int row) { return (float(2 * firstOutputRow + 1) - 1 + 2 * float(row)) * kZoom; }
    Gdiplus::ARGB At(float x, float y)
    {
        Gdiplus::Color pixel;
        m_bitmap->GetPixel(int(x), int(y), &pixel);
        return pixel.GetValue();
    }
    // Whether the bar's translucent grey (stored premultiplied: within one) covers the
    // middle of the bar that would stand on the row's side.
    bool BarAt(int firstOutputRow, int row, bool right)
    {
        const float left = right ? kWidth - 7 : 0;
        const Gdiplus::ARGB pixel = At((left + 2.5f) * kZoom, RowTop(firstOutputRow, row) + 0.95f * kZoom);
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((pixel >> shift) & 0xFF) - int((kBar >> shift) & 0xFF)) > 1)
                return false;
        return true;
    }
    // Pixels of the numbers' grey in the row's number box.
    int NumberPixels(int firstOutputRow, int row)
    {
        int count = 0;
        const float top = RowTop(firstOutputRow, row);
        for (int y = int(top) + 1; y < int(top + 2 * kZoom) - 1; ++y)
            for (int x = 0; x < int((kWidth - 2) * kZoom); ++x) {
                const Gdiplus::ARGB pixel = At(float(x), float(y));
                if ((pixel >> 24) >= 0x80 && (pixel & 0xFFFFFF) == 0x8C8C8C)
                    ++count;
            }
        return count;
    }

    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};

TEST_F(DaqFaceTest, DifferentialModeBarsTheOddChannelsOutputs)
{
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "D");
    Paint(daq);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(BarAt(5, row, true), row % 2 != 0) << row;
        EXPECT_FALSE(BarAt(5, row, false)) << row;
    }
    // Input lines: the write inputs stand unused.
    for (int row = 8; row < 24; ++row) {
        EXPECT_TRUE(BarAt(5, row, false)) << row;
        EXPECT_FALSE(BarAt(5, row, true)) << row;
    }
}

TEST_F(DaqFaceTest, AnOutputPortBarsItsReadOutputsAndAnInputPortItsWriteInputs)
{
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "AO,BI");
    Paint(daq);
    for (int row = 0; row < 8; ++row)
        EXPECT_FALSE(BarAt(5, row, true)) << row;
    for (int row = 8; row < 24; ++row) {
        const bool output = row < 16;
        EXPECT_EQ(BarAt(5, row, true), output) << row;
        EXPECT_EQ(BarAt(5, row, false), !output) << row;
    }
}

TEST_F(DaqFaceTest, TheTerminalNumbersStandOnTheirRows)
{
    auto* fs1208 = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    Paint(fs1208);
    for (int row : {0, 7, 8, 15, 16, 23, 24})
        EXPECT_GT(NumberPixels(5, row), 0) << row;
    EXPECT_EQ(NumberPixels(5, 25), 0);
    // The USB-TEMP numbers only its lines, rows 8 to 15.
    auto* temp = MakeAttached<CInstMCDAQUSBTEMP>(kUsbTempType, "");
    Paint(temp);
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(NumberPixels(3, row) > 0, row >= 8 && row < 16) << row;
}

// Painted three grid units down, a named board's caption box stands in the band above the
// face: its light grey fill and its dark text.
TEST_F(DaqFaceTest, ANamedBoardShowsItsCaptionBoxAboveTheFace)
{
    auto* daq = MakeAttached<CInstMCDAQ1208FS>(k1208FSType, "");
    // Opaque pixels in the band above the face whose grey lies in [low, high].
    const auto greyPixels = [&](int low, int high) {
        int count = 0;
        for (int y = 0; y < int(3 * kZoom); ++y)
            for (int x = 0; x < int(kWidth * kZoom); ++x) {
                const Gdiplus::ARGB pixel = At(float(x), float(y));
                const int grey = int(pixel & 0xFF);
                count += (pixel >> 24) >= 0xC0 && grey >= low && grey <= high ? 1 : 0;
            }
        return count;
    };
    Paint(daq, 3);
    EXPECT_EQ(greyPixels(0, 0xFF), 0) << "no name, no caption";
    daq->SetName("Board");
    Paint(daq, 3);
    EXPECT_GT(greyPixels(0xD0, 0xE8), int(kZoom * kZoom)) << "the box's fill";
    EXPECT_GT(greyPixels(0x30, 0x70), 0) << "the name's text";
}

} // namespace
