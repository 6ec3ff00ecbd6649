#pragma once
// The image components in an engine built in code: their connector layouts, sources of
// bitmaps and parameter values, a log of what their outputs send, and pictures to feed
// them. The test links OpenCV itself, so it reads the components' matrices as they are.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "components/x86/vision/OpenCvLibrary.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Image.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <span>

#include <memory>
#include <utility>
#include <vector>

constexpr int kImageSource = 9300; // out: Bitmap
constexpr int kValues = 9301;      // out: Float, Int, String, Area, Boolean (CValueInst)
constexpr int kOutputLog = 9302;   // in: Bitmap, Area, Int x5

// Every trigger that reaches a probe, by input: the probe of the test components logs them.
using CVisionLog = CProbeInst;

inline int TriggersAt(const CProbeInst& log, int input)
{
    int n = 0;
    for (const ProbeTrigger& t : log.triggers)
        n += t.input == input ? 1 : 0;
    return n;
}

class VisionBench : public ModuleBench {
public:
    VisionBench()
    {
        auto& c = Catalogue();
        c.Define(650, {ctBitmap, ctFloat, ctFloat, ctInt}, {ctBitmap});
        c.Define(595, {ctBitmap, ctInt, ctInt, ctFloat, ctFloat}, {ctBitmap});
        c.Define(598, {ctBitmap, ctString, ctString, ctInt}, {ctBitmap, ctArea, ctInt, ctInt, ctInt});
        c.Define(597, {ctBitmap, ctArea, ctTrigger, ctTrigger, ctInt, ctInt}, {ctArea, ctFloat, ctBoolean});
        c.Define(596, {ctBitmap, ctString, ctInt, ctBoolean, ctBoolean, ctBoolean}, {ctArea, ctInt});
        c.Define(599, {ctBitmap, ctInt, ctFloat, ctFloat, ctFloat},
                 {ctBitmap, ctBoolean, ctFloatArray, ctFloatArray, ctFloatArray, ctFloatArray, ctFloatArray});
        c.Define(648, {ctInt, ctTrigger, ctTrigger, ctTrigger, ctBoolean}, {ctBitmap});
        c.Define(649, {ctBitmap, ctString}, {ctBitmap});
        c.Define(kImageSource, {}, {ctBitmap});
        c.Register<CValueInst>(kImageSource);
        c.Define(kValues, {}, {ctFloat, ctInt, ctString, ctArea, ctBoolean});
        c.Register<CValueInst>(kValues);
        c.Define(kOutputLog, {ctBitmap, ctArea, ctInt, ctInt, ctInt, ctInt, ctInt}, {});
        c.Register<CVisionLog>(kOutputLog);
    }
    template <class T> T* Make(int typeId, CInstCustom* module = nullptr)
    {
        Catalogue().Register<T>(typeId);
        return Create<T>(typeId, module);
    }
    // A source answering its bitmap.
    CValueInst* Source(Gdiplus::Bitmap* bitmap, CInstCustom* module = nullptr)
    {
        auto* source = Create<CValueInst>(kImageSource, module);
        source->bitmap = bitmap;
        return source;
    }
    // A source of one value for a parameter input, linked from its output of the input's
    // type (Float, Int, String, Area or Boolean; a String answers float arrays too).
    CValueInst* Value(CInst* to, int input)
    {
        auto* value = Create<CValueInst>(kValues);
        const int type = to->GetInputConnector(int16_t(input))->GetType();
        const int output = type == ctInt      ? 1
                           : type == ctString ? 2
                           : type == ctArea   ? 3
                           : type == ctBoolean ? 4
                                              : 0;
        Link(value, output, to, input);
        return value;
    }
};

// A 24-bit bitmap of the BGR matrix's pixels.
inline std::unique_ptr<Gdiplus::Bitmap> BitmapOf(const cv::Mat& bgr)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(bgr.cols, bgr.rows, Gdiplus::PixelFormat24bppRGB);
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            bitmap->SetPixel(x, y, Gdiplus::Color(255, p[2], p[1], p[0]));
        }
    }
    return bitmap;
}

// The bitmap's pixels as a BGR matrix (through GetPixel, so of any format).
inline cv::Mat PixelsOf(Gdiplus::Bitmap& bitmap)
{
    cv::Mat bgr(int(bitmap.GetHeight()), int(bitmap.GetWidth()), CV_8UC3);
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(c.GetB(), c.GetG(), c.GetR());
        }
    }
    return bgr;
}

// A picture with something in every pixel: a gradient with a bright square.
inline cv::Mat TestPicture(int width, int height)
{
    cv::Mat bgr(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 7 + y), uchar(y * 5), uchar((x * y) % 256));
    cv::rectangle(bgr, cv::Rect(width / 4, height / 4, width / 2, height / 2), cv::Scalar(250, 240, 230), cv::FILLED);
    return bgr;
}

// Bytes that hold no loadable library, to make the OpenCV check fail.
inline std::span<const unsigned char> NotALibrary()
{
    static const unsigned char bytes[] = "this is not a shared object";
    return bytes;
}

// Every test starts with the module loaded from the deliverable's image and the flags
// of its one message and its one error box cleared.
class VisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess();
        SetOpenCvModuleImageForTests({});
    }
    void TearDown() override { SetOpenCvModuleImageForTests({}); }
    ScopedEngineSettings settings;
    MessageBoxCapture boxes;
    VisionBench bench;
};
