// What every image processor shares: the matrix handed to a directly linked neighbour,
// the bitmap across a module's edge, rows read at the bitmap's pitch, the bitmap format of
// each result, the missing-library path and the one error box, and steps kept off the
// audio thread.
#include "components/x86/vision/CInstCannyEdge.h"
#include "components/x86/vision/CInstColourDetect.h"
#include "components/x86/vision/CInstGaussianBlur.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/ModuleBoundary.h"
#include "platform/win/UiThread.h"
#include "tests/components/x86/vision/VisionBench.h"

#include <gtest/gtest.h>

namespace {

using ProcessorTest = VisionTest;

TEST_F(ProcessorTest, DirectlyLinkedProcessorsShareTheMatrixAndConvertOneBitmap)
{
    auto picture = BitmapOf(TestPicture(32, 24));
    CValueInst* source = bench.Source(picture.get());
    auto* first = bench.Make<CInstGaussianBlur>(595);
    auto* second = bench.Make<CInstGaussianBlur>(595);
    Link(source, 0, first, 0);
    Link(first, 0, second, 0);
    // The count is shared by all processors and goes on across tests, so only its growth can be
    // checked.
    const uint64_t before = CInstOpenCVBase::ConvertedBitmapCount();
    Trigger(source);
    EXPECT_EQ(CInstOpenCVBase::ConvertedBitmapCount(), before + 1) << "only the first one converts a bitmap";
    cv::Mat* shared = first->R2L_GetMat(first->NextTriggerId(), 0);
    ASSERT_NE(shared, nullptr);
    // Asks as the second processor does in a step. The answer is the very matrix of the first,
    // lent and not copied, so it stays the property of the first processor.
    InputImage input = second->GetInputMat(second->NextTriggerId(), 0);
    EXPECT_EQ(input.Mat(), shared);
    EXPECT_FALSE(input.Owned());
    // Unchanged by the two queries above: reading a finished result and borrowing it convert
    // nothing.
    EXPECT_EQ(CInstOpenCVBase::ConvertedBitmapCount(), before + 1);
}

TEST_F(ProcessorTest, AcrossAModuleEdgeTheBitmapCarriesTheSourcePixels)
{
    const cv::Mat pixels = TestPicture(20, 12);
    auto picture = BitmapOf(pixels);
    CValueInst* source = bench.Source(picture.get());
    auto* first = bench.Make<CInstGaussianBlur>(595); // kernel 1 x 1: the pixels unchanged
    // The module stands between the two processors, and the second one lives inside it. It is
    // reached only through the module's input port, so it has no direct neighbour whose matrix it
    // could borrow.
    CInstCustom* module = bench.MakeModule();
    CInstAllIn* port = bench.In(module);
    auto* second = bench.Make<CInstGaussianBlur>(595, module);
    Connect(source, 0, first, 0);
    Connect(first, 0, module, 0);
    Connect(port, 0, second, 0);
    Trigger(source);
    EXPECT_EQ(cv::norm(*first->R2L_GetMat(first->NextTriggerId(), 0), pixels, cv::NORM_INF), 0.0);
    // The first processor's result is checked as a matrix and as a bitmap, so a difference found
    // further down belongs to the crossing or to the conversion back.
    EXPECT_EQ(cv::norm(PixelsOf(*first->R2L_GetBitmap(first->NextTriggerId(), 0)), pixels, cv::NORM_INF), 0.0);
    InputImage input = second->GetInputMat(second->NextTriggerId(), 0);
    ASSERT_TRUE(input);
    EXPECT_TRUE(input.Owned()) << "made from the bitmap that crossed the edge";
    EXPECT_EQ(input.Mat()->type(), CV_8UC3);
    EXPECT_EQ(cv::norm(*input.Mat(), pixels, cv::NORM_INF), 0.0);
}

// Five pixels of 24 bits take 15 bytes a row; the bitmap's rows lie 16 apart.
TEST_F(ProcessorTest, RowsWhosePitchIsPaddedAreNotSheared)
{
    // A reader that took the rows as 15 bytes apart would slip by one byte more on each row, 6
    // bytes or two pixels by the last of the seven.
    const cv::Mat pixels = TestPicture(5, 7);
    auto picture = BitmapOf(pixels);
    CValueInst* source = bench.Source(picture.get());
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    Link(source, 0, blur, 0);
    InputImage input = blur->GetInputMat(blur->NextTriggerId(), 0);
    ASSERT_TRUE(input);
    EXPECT_EQ(cv::norm(*input.Mat(), pixels, cv::NORM_INF), 0.0);
    Trigger(source);
    Gdiplus::Bitmap* out = blur->R2L_GetBitmap(blur->NextTriggerId(), 0);
    ASSERT_NE(out, nullptr);
    // Pixels are shown the other way round here: the matrix rows have to be written out at the
    // bitmap's own pitch.
    EXPECT_EQ(out->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    EXPECT_EQ(cv::norm(PixelsOf(*out), pixels, cv::NORM_INF), 0.0) << "the result's 15-byte rows shown unsheared";
}

// Bitmaps of any format arrive as three channels; one without pixels is no image.
TEST_F(ProcessorTest, BitmapsOfEveryFormatArriveAsThreeChannelsAndAnEmptyOneAsNoImage)
{
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    CValueInst* source = bench.Source(nullptr);
    Link(source, 0, blur, 0);
    for (Gdiplus::PixelFormat format : {Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat32bppRGB,
                                        Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat32bppPARGB}) {
        SCOPED_TRACE(format);
        Gdiplus::Bitmap bitmap(7, 3, format);
        // The last pixel of the last row, so a wrong pitch or pixel size would miss it. Color
        // takes alpha, red, green and blue, which makes the expected BGR value (30, 20, 10). The
        // full alpha gives the premultiplied format the same numbers as the others.
        bitmap.SetPixel(6, 2, Gdiplus::Color(255, 10, 20, 30));
        source->bitmap = &bitmap;
        InputImage input = blur->GetInputMat(blur->NextTriggerId(), 0);
        ASSERT_TRUE(input);
        EXPECT_EQ(input.Mat()->type(), CV_8UC3);
        EXPECT_EQ(input.Mat()->at<cv::Vec3b>(2, 6), cv::Vec3b(30, 20, 10));
    }
    Gdiplus::Bitmap empty(0, 0, Gdiplus::PixelFormat24bppRGB);
    source->bitmap = &empty;
    EXPECT_FALSE(blur->GetInputMat(blur->NextTriggerId(), 0));
    Trigger(source);
    EXPECT_EQ(blur->R2L_GetMat(blur->NextTriggerId(), 0), nullptr) << "no image drops the result";
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ProcessorTest, EachResultShowsAsTheBitmapFormatOfItsChannels)
{
    auto picture = BitmapOf(TestPicture(16, 16));
    CValueInst* source = bench.Source(picture.get());
    auto* edges = bench.Make<CInstCannyEdge>(650);
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    auto* colour = bench.Make<CInstColourDetect>(598);
    // The widest bounds let all pixels through. Both have to be given, as the colour step does not
    // make its image from bounds that are incomplete.
    bench.Value(colour, 1)->floats = std::vector<float>{0, 0, 0};
    bench.Value(colour, 2)->floats = std::vector<float>{360, 255, 255};
    struct Case {
        CInstOpenCVProcessor* processor;
        int format;
    };
    // The three results have one, three and four channels in this order, and so each takes a
    // different path to its bitmap format.
    for (const Case& c : {Case{edges, 0x30803}, Case{blur, 0x21808}, Case{colour, 0x22009}}) {
        Link(source, 0, c.processor, 0);
        Trigger(source);
        Gdiplus::Bitmap* out = c.processor->R2L_GetBitmap(c.processor->NextTriggerId(), 0);
        ASSERT_NE(out, nullptr) << c.format;
        EXPECT_EQ(int(out->GetPixelFormat()), c.format);
        EXPECT_EQ(out->GetWidth(), 16u);
    }
    // None of the three processors here gives two channels, so that case is asked of the function
    // directly.
    EXPECT_EQ(CInstOpenCVProcessor::PixelFormatForChannels(2), 0x21005);
}

TEST_F(ProcessorTest, AQueryBeforeAnyTriggerRunsOneStepWithTheQuerysCallId)
{
    auto picture = BitmapOf(TestPicture(8, 8));
    CValueInst* source = bench.Source(picture.get());
    source->recordPullIds = true;
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    Link(source, 0, blur, 0);
    // One id is kept for the query and the check. The step that the query starts has to pull its
    // source with this id and not with one of its own.
    const CallId id = blur->NextTriggerId();
    EXPECT_NE(blur->R2L_GetMat(id, 0), nullptr);
    // Asserted first, because back() may not be called on an empty vector.
    ASSERT_FALSE(source->pullIds.empty());
    EXPECT_EQ(source->pullIds.back(), id);
}

TEST_F(ProcessorTest, WithoutTheLibraryOneMessageInAllAndTriggersStillReachOutputZero)
{
    // Put in place before the processors are made, so that none of them can find the real library.
    SetOpenCvModuleImageForTests(NotALibrary());
    auto picture = BitmapOf(TestPicture(8, 8));
    CValueInst* source = bench.Source(picture.get());
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    std::vector<CInstOpenCVProcessor*> processors = {bench.Make<CInstCannyEdge>(650),
                                                     bench.Make<CInstGaussianBlur>(595),
                                                     bench.Make<CInstColourDetect>(598)};
    for (CInstOpenCVProcessor* p : processors) {
        Link(source, 0, p, 0);
        Link(p, 0, log, 0);
    }
    // Read after the links are made, so that anything sent while linking is not counted.
    const size_t seen = log->triggers.size();
    Trigger(source);
    Trigger(source);
    // Two triggers through three processors make the six.
    EXPECT_EQ(log->triggers.size(), seen + 6) << "every trigger reaches output 0";
    for (CInstOpenCVProcessor* p : processors) {
        EXPECT_EQ(p->R2L_GetBitmap(p->NextTriggerId(), 0), nullptr);
        EXPECT_EQ(p->R2L_GetMat(p->NextTriggerId(), 0), nullptr);
    }
    // Six steps failed, in three kinds of processor, yet they share a single message.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("OpenCV"), std::string::npos) << boxes.Texts()[0];
    EXPECT_FALSE(CheckOpenCVDlls(false, true));
    EXPECT_EQ(OpenCv(), nullptr);
}

TEST_F(ProcessorTest, OnlyTheFirstLibraryErrorOfTheProcessIsShown)
{
    // An edge image has one channel, which the colour detector cannot convert to HSV.
    auto picture = BitmapOf(TestPicture(16, 16));
    CValueInst* source = bench.Source(picture.get());
    auto* edges = bench.Make<CInstCannyEdge>(650);
    auto* colour = bench.Make<CInstColourDetect>(598);
    // Valid bounds, so that the step gets as far as the HSV conversion and fails there and not
    // earlier.
    bench.Value(colour, 1)->floats = std::vector<float>{0, 0, 0};
    bench.Value(colour, 2)->floats = std::vector<float>{360, 255, 255};
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(source, 0, edges, 0);
    Link(edges, 0, colour, 0);
    Link(colour, 0, log, 0);
    const size_t seen = log->triggers.size();
    Trigger(source);
    EXPECT_EQ(log->triggers.size(), seen + 1) << "output 0 is still triggered";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // A search from position 0 backwards can only match at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(boxes.Texts()[0].rfind("OpenCV Error: ", 0), 0u) << boxes.Texts()[0];
    // The text differs from the first, so it is not a repeated message that is held back but any
    // later one.
    ReportOpenCVError("a second, different error");
    Trigger(source);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

// A trigger from a host audio block is handed to the UI thread, where the step runs
// with its call id; a query there answers what is there without a step.
TEST_F(ProcessorTest, AStepNeverRunsInsideAnAudioBlock)
{
    auto picture = BitmapOf(TestPicture(8, 8));
    CValueInst* source = bench.Source(picture.get());
    auto* blur = bench.Make<CInstGaussianBlur>(595);
    auto* log = bench.Create<CVisionLog>(kOutputLog);
    Link(source, 0, blur, 0);
    Link(blur, 0, log, 0);
    const size_t seen = log->triggers.size();
    const uint64_t converted = CInstOpenCVBase::ConvertedBitmapCount();
    // The id is declared outside the block because it is compared after the block has ended.
    CallId id = 0;
    {
        // Marks this thread as being inside an audio block until the closing brace, so the drain
        // below already runs outside it.
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        id = blur->NextTriggerId();
        blur->L2R_TriggerId(id, 0);
        // Neither the conversion nor the output trigger may have happened yet: the call has only
        // handed the work over.
        EXPECT_EQ(CInstOpenCVBase::ConvertedBitmapCount(), converted);
        EXPECT_EQ(log->triggers.size(), seen);
    }
    // Carries out the work that was handed over; the step and its output trigger happen in here.
    UiThread::RunOneDrain();
    EXPECT_EQ(CInstOpenCVBase::ConvertedBitmapCount(), converted + 1);
    ASSERT_EQ(log->triggers.size(), seen + 1);
    // The log has to see the id made inside the block, so the handover kept it and did not take a
    // new one.
    EXPECT_EQ(log->triggers.back().id, id);
}

} // namespace
