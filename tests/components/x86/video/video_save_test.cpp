// The video save: the names it records under, the codec and rate the files carry, a start
// while recording and the end of the component each finishing the running file, output 0
// after every start and stop, and triggers from an audio block carried out on the UI
// thread. The files are read back with OpenCV.
#include "components/x86/video/CInstVideoSave.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/UiThread.h"
#include "tests/components/x86/vision/VisionBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <opencv2/videoio.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int kSaveType = 600;
constexpr int kRecordingLog = 9310; // in: Boolean
// The positions of the two ctTrigger inputs in the list the fixture defines: 4 starts and 5 stops.
// Input 0 is the image, 1 the name, 2 the codec and 3 the rate.
constexpr int16_t kStart = 4;
constexpr int16_t kStop = 5;

// What OpenCV reads back from a video file.
struct Video {
    int frames = 0;
    int width = 0;
    int height = 0;
    std::string codec;
    double fps = 0;
};

// Empty when OpenCV cannot open the file, which the tests take as "nothing was recorded".
std::optional<Video> ReadBack(const std::string& path)
{
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    if (!capture.isOpened())
        return std::nullopt;
    Video video;
    const auto fourcc = uint32_t(capture.get(cv::CAP_PROP_FOURCC));
    // A fourcc keeps its first character in the lowest byte, so shifting by 0, 8, 16 and 24 gives
    // the text in reading order.
    for (int i = 0; i < 4; ++i)
        video.codec += char((fourcc >> (8 * i)) & 0xFF);
    video.fps = capture.get(cv::CAP_PROP_FPS);
    cv::Mat frame;
    // Frames are counted by decoding them and not by trusting the count in the header, so a file
    // that was not finished properly shows up here. The size is that of the last frame.
    while (capture.read(frame)) {
        ++video.frames;
        video.width = frame.cols;
        video.height = frame.rows;
    }
    return video;
}

size_t FilesIn(const std::filesystem::path& folder)
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

class VideoSaveTest : public VisionTest {
protected:
    VideoSaveTest()
    {
        // The type has to be in the catalogue before the component is made from it.
        bench.Catalogue().Define(kSaveType, {ctBitmap, ctString, ctString, ctInt, ctTrigger, ctTrigger},
                                 {ctBoolean});
        bench.Catalogue().Define(kRecordingLog, {ctBoolean}, {});
        bench.Catalogue().Register<CVisionLog>(kRecordingLog);
        save = bench.Make<CInstVideoSave>(kSaveType);
        source = bench.Create<CValueInst>(kImageSource);
        // The source points at the fixture's picture; tests swap the pointer to change the frame
        // or set it to null for no image.
        source->mat = &picture;
        name = bench.Value(save, 1);
        codec = bench.Value(save, 2);
        rate = bench.Value(save, 3);
        log = bench.Create<CVisionLog>(kRecordingLog);
        Link(source, 0, save, 0);
        Link(save, 0, log, 0);
    }
    // Each trigger gets a new id, so it counts as an event of its own.
    void At(int16_t input) { save->L2R_TriggerId(save->NextTriggerId(), input); }
    bool Recording() { return save->R2L_GetBoolean(save->NextTriggerId(), 0); }
    // Starts under the name, writes more frames, stops.
    void Record(const std::string& file, int moreFrames)
    {
        name->stringValue = CString((folder / file).c_str());
        At(kStart);
        // A trigger at input 0 announces a new image. The start has already written one, so the
        // file ends with moreFrames + 1 frames.
        for (int i = 0; i < moreFrames; ++i)
            At(0);
        At(kStop);
    }

    ScratchFolder folder{"corvane-video-save"};
    cv::Mat picture = TestPicture(64, 48);
    CInstVideoSave* save = nullptr;
    CValueInst* source = nullptr;
    CValueInst* name = nullptr;
    CValueInst* codec = nullptr;
    CValueInst* rate = nullptr;
    CVisionLog* log = nullptr;
};

TEST_F(VideoSaveTest, OnlyNamesWithoutAnExtensionOrEndingInAviRecord)
{
    // The dot sits in the folder's name while the file's name has none. The case "dir.v/x" shows
    // that such a path is refused too.
    std::filesystem::create_directory(folder.Path() / "dir.v");
    struct Case {
        const char* name;
        const char* file; // null: nothing recorded
    };
    // The ending is compared with its case: "x.avi" records and "x.AVI" does not. A bare name gets
    // ".avi" added.
    for (const Case& c : {Case{"clip", "clip.avi"}, Case{"x.avi", "x.avi"}, Case{"x.AVI", nullptr},
                          Case{"x.mp4", nullptr}, Case{"dir.v/x", nullptr}}) {
        SCOPED_TRACE(c.name);
        // Both counts are taken anew for each case, because files and triggers of the cases before
        // remain.
        const size_t files = FilesIn(folder.Path());
        const size_t fired = log->triggers.size();
        name->stringValue = CString((folder / c.name).c_str());
        At(kStart);
        EXPECT_EQ(log->triggers.size(), fired + 1) << "output 0 fires after the start";
        EXPECT_EQ(Recording(), c.file != nullptr);
        At(kStop);
        if (!c.file) {
            EXPECT_EQ(FilesIn(folder.Path()), files) << "no file made";
            continue;
        }
        const std::optional<Video> video = ReadBack(folder / c.file);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->frames, 1) << "the start writes the first frame";
    }
    // A refused name is passed over silently, without a message box.
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(VideoSaveTest, TheFileCarriesTheCodecAndRateAsked)
{
    struct Case {
        const char* codec;
        int rate;
        const char* written;
        double fps;
    };
    int n = 0;
    // "ab" and the empty text are not four characters long and fall back to IYUV, as does "-1". A
    // rate of 0 or below becomes 30.
    for (const Case& c : {Case{"MJPG", 0, "MJPG", 30}, Case{"ab", 12, "IYUV", 12}, Case{"-1", -3, "IYUV", 30},
                          Case{"", 25, "IYUV", 25}}) {
        SCOPED_TRACE(c.codec);
        codec->stringValue = c.codec;
        rate->intValue = c.rate;
        const std::string file = "clip" + std::to_string(n++) + ".avi";
        Record(file, 2);
        const std::optional<Video> video = ReadBack(folder / file);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->codec, c.written);
        EXPECT_EQ(video->fps, c.fps);
        EXPECT_EQ(video->frames, 3);
        EXPECT_EQ(video->width, 64);
        EXPECT_EQ(video->height, 48);
    }
}

TEST_F(VideoSaveTest, ACodecTheLibraryCannotWriteRecordsNothing)
{
    // Four characters, so the text is accepted as a codec, and the failure comes only when the
    // file is opened for writing.
    codec->stringValue = "QQQQ";
    name->stringValue = CString((folder / "clip").c_str());
    At(kStart);
    EXPECT_EQ(log->triggers.size(), 1u);
    EXPECT_FALSE(Recording());
    At(0);
    At(kStop);
    // Asks only that no readable video exists, which leaves open whether the library left a file
    // behind.
    EXPECT_FALSE(ReadBack(folder / "clip.avi"));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(VideoSaveTest, AStartWhileRecordingFinishesTheFirstFile)
{
    name->stringValue = CString((folder / "first").c_str());
    At(kStart);
    At(0);
    At(0);
    // The new name takes effect with the next start; the running file keeps the one it was started
    // under.
    name->stringValue = CString((folder / "second").c_str());
    At(kStart);
    At(0);
    At(kStop);
    EXPECT_FALSE(Recording());
    const std::optional<Video> first = ReadBack(folder / "first.avi");
    const std::optional<Video> second = ReadBack(folder / "second.avi");
    ASSERT_TRUE(first && second);
    // One frame from the start and two triggers make 3; the second file has its start and one
    // trigger, so 2.
    EXPECT_EQ(first->frames, 3);
    EXPECT_EQ(second->frames, 2);
}

TEST_F(VideoSaveTest, AStopWhileIdleOnlyFiresOutputZero)
{
    name->stringValue = CString((folder / "clip").c_str());
    At(0);
    At(kStop);
    // The one trigger comes from the stop. The image sent while idle fires nothing.
    ASSERT_EQ(log->triggers.size(), 1u);
    EXPECT_FALSE(Recording());
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
    // Name, codec and rate are values read when needed, so a trigger at them neither starts a
    // recording nor fires output 0.
    for (int16_t input : {1, 2, 3}) {
        At(input);
        EXPECT_EQ(log->triggers.size(), 1u) << "input " << input << " does nothing";
    }
}

TEST_F(VideoSaveTest, WithoutAnImageNothingRecords)
{
    source->mat = nullptr;
    name->stringValue = CString((folder / "clip").c_str());
    At(kStart);
    EXPECT_EQ(log->triggers.size(), 1u);
    EXPECT_FALSE(Recording());
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST_F(VideoSaveTest, TheEndOfTheComponentFinishesARunningFile)
{
    name->stringValue = CString((folder / "clip").c_str());
    At(kStart);
    At(0);
    // Taken out of the engine as the editor takes a component out, then deleted.
    for (int16_t k = 0; k < save->GetInputCount(); ++k)
        while (save->GetInputConnector(k)->GetLinkCount() > 0)
            Disconnect(save->GetInputConnector(k)->GetLink(0));
    // Each Disconnect shortens the list, so link 0 is taken until none is left; a rising index
    // would skip links.
    while (save->GetOutputConnector(0)->GetLinkCount() > 0)
        Disconnect(save->GetOutputConnector(0)->GetLink(0));
    // Taken out of its container before the delete, so the container is not left holding a pointer
    // to a dead component.
    bench.Top()->GetContents().RemoveComponent(save);
    delete save;
    // No stop was sent, so it is the destructor that has to close the file and make it readable.
    const std::optional<Video> video = ReadBack(folder / "clip.avi");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->frames, 2);
}

// Frames of four channels (a processor's result) and of one are written as their colours.
TEST_F(VideoSaveTest, FramesOfFourOrOneChannelsAreWrittenToo)
{
    cv::Mat four;
    cv::cvtColor(picture, four, cv::COLOR_BGR2BGRA);
    cv::Mat one;
    cv::cvtColor(picture, one, cv::COLOR_BGR2GRAY);
    name->stringValue = CString((folder / "clip").c_str());
    At(kStart);
    // The start has already written the three-channel picture. The file therefore takes three
    // layouts in a row: BGR, BGRA and grey.
    source->mat = &four;
    At(0);
    source->mat = &one;
    At(0);
    At(kStop);
    const std::optional<Video> video = ReadBack(folder / "clip.avi");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->frames, 3);
}

// Triggers in an audio block wait for the UI thread, which starts, writes and fires
// output 0 with the trigger's call id; a frame waiting with the start is the one the
// start writes.
TEST_F(VideoSaveTest, TriggersFromAnAudioBlockAreCarriedOutOnTheUiThread)
{
    name->stringValue = CString((folder / "clip").c_str());
    CallId id = 0;
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        // Kept so that output 0 can be checked to fire later under this very id and not under one
        // made on the UI thread.
        id = save->NextTriggerId();
        save->L2R_TriggerId(id, kStart);
        At(0); // the image the start writes already
        EXPECT_FALSE(Recording());
        EXPECT_TRUE(log->triggers.empty());
    }
    // Runs after the scope has closed, so this thread no longer counts as being in an audio block
    // and the waiting work can be carried out.
    UiThread::RunOneDrain();
    EXPECT_TRUE(Recording());
    ASSERT_EQ(log->triggers.size(), 1u);
    EXPECT_EQ(log->triggers.back().id, id);
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        At(0);
    }
    UiThread::RunOneDrain();
    At(kStop);
    const std::optional<Video> video = ReadBack(folder / "clip.avi");
    ASSERT_TRUE(video);
    // One frame from the start, which also covers the image that waited with it, and one from the
    // second audio block.
    EXPECT_EQ(video->frames, 2);
}

TEST(VideoSaveCodec, FourCharactersNameTheCodecAndAnythingElseIsIyuv)
{
    // The shifts bind tighter than the bars, so the first character lands in the lowest byte, the
    // order ReadBack undoes.
    constexpr int kIyuv = 'I' | 'Y' << 8 | 'U' << 16 | 'V' << 24;
    struct Case {
        const char* text;
        int fourcc;
    };
    // Of a longer text such as "XVIDx" the first four characters count. Text that reads as the
    // number -1 gives IYUV even at four characters or more ("-001", " -1 x"), while "-100" is
    // taken as its four characters.
    for (const Case& c : {Case{"MJPG", 'M' | 'J' << 8 | 'P' << 16 | 'G' << 24}, Case{"XVIDx", 'X' | 'V' << 8 | 'I' << 16 | 'D' << 24},
                          Case{"ab", kIyuv}, Case{"", kIyuv}, Case{"-1", kIyuv}, Case{" -1 x", kIyuv},
                          Case{"-001", kIyuv}, Case{"-100", '-' | '1' << 8 | '0' << 16 | '0' << 24}}) {
        EXPECT_EQ(CInstVideoSave::FourCcOf(c.text), c.fourcc) << c.text;
    }
}

} // namespace
