// The objects the host hands to a plug-in: the state stream, the event list, the
// parameter changes and the host context.
#include "platform/vst3/Vst3Strings.h"
#include "tools/vst3host/EventList.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

namespace {

using namespace vst3;

// Each of the four tests creates one object with new, gives it to a ComPtr through Adopt and calls
// it as a plug-in would, checking result codes together with the out-parameters. The tests share
// nothing with each other. Inside a test the steps do build on one another: the stream keeps its
// position and the parameter changes keep their queues, so moving a call alters what later lines
// must expect.
TEST(HostMemoryStream, ReadsWritesAndSeeksLikeAFile)
{
    auto stream = ComPtr<MemoryStream>::Adopt(new MemoryStream({1, 2, 3, 4, 5}));
    uint8_t buffer[8] = {};
    // Starts at a value no successful read reports, so a read that left it unwritten would fail
    // the check.
    int32 count = -1;
    ASSERT_EQ(stream->read(buffer, 3, &count), kResultOk);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(buffer[2], 3);
    // Past the end: what there is, then nothing, and no error.
    ASSERT_EQ(stream->read(buffer, 8, &count), kResultOk);
    EXPECT_EQ(count, 2);
    // Bytes 4 and 5 were left, and they land at the front of the buffer.
    EXPECT_EQ(buffer[1], 5);
    ASSERT_EQ(stream->read(buffer, 8, &count), kResultOk);
    EXPECT_EQ(count, 0);

    // The cases run in order on one stream, each from the position the last one left. The reads
    // above end at 5, so the steps go to 1, 1 + 2 = 3, 5 - 1 = 4, then stay at 4 through two
    // refusals, and end at 5 + 2 = 7.
    struct SeekCase {
        int64 pos;
        int32 mode;
        tresult result;
        int64 position;
    } seeks[] = {
        {1, IBStream::kIBSeekSet, kResultOk, 1},
        {2, IBStream::kIBSeekCur, kResultOk, 3},
        {-1, IBStream::kIBSeekEnd, kResultOk, 4},
        {-5, IBStream::kIBSeekCur, kInvalidArgument, 4}, // before the start: refused
        {0, 7, kInvalidArgument, 4},
        {2, IBStream::kIBSeekEnd, kResultOk, 7},         // past the end is allowed
    };
    for (const SeekCase& s : seeks) {
        int64 result = -1;
        EXPECT_EQ(stream->seek(s.pos, s.mode, &result), s.result) << s.pos;
        int64 position = -1;
        // Asked after refused seeks too, to show that they leave the position alone.
        ASSERT_EQ(stream->tell(&position), kResultOk);
        EXPECT_EQ(position, s.position) << s.pos;
    }
    // Writing after a gap fills it with zeros.
    uint8_t more[] = {9, 9};
    // The position is 7 and the data 5 bytes long, so indices 5 and 6 become the gap.
    ASSERT_EQ(stream->write(more, 2, &count), kResultOk);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(stream->Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 9, 9}));

    EXPECT_EQ(stream->read(nullptr, 1, &count), kInvalidArgument);
    EXPECT_EQ(stream->write(more, -1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->tell(nullptr), kInvalidArgument);
}

TEST(HostEventList, KeepsEventsInOrderAndRefusesBadIndices)
{
    auto list = ComPtr<EventList>::Adopt(new EventList);
    // Descending offsets tell insertion order from time order: a list sorted by sampleOffset would
    // give 5 at index 1.
    for (int32 offset : {5, 1}) {
        Event e{};
        e.sampleOffset = offset;
        e.type = Event::kNoteOnEvent;
        ASSERT_EQ(list->addEvent(e), kResultOk);
    }
    ASSERT_EQ(list->getEventCount(), 2);
    Event e{};
    ASSERT_EQ(list->getEvent(1, e), kResultOk);
    EXPECT_EQ(e.sampleOffset, 1);
    // An index equal to the count is the first one out of range.
    EXPECT_EQ(list->getEvent(2, e), kInvalidArgument);
    EXPECT_EQ(list->getEvent(-1, e), kInvalidArgument);
    list->Clear();
    EXPECT_EQ(list->getEventCount(), 0);
}

TEST(HostParameterChanges, OneQueuePerParameterReusedFromBlockToBlock)
{
    auto changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
    int32 index = -1;
    IParamValueQueue* gain = changes->addParameterData(100, index);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(index, 0);
    IParamValueQueue* pan = changes->addParameterData(7, index);
    EXPECT_EQ(index, 1);
    // A known id must yield its existing queue and index, leaving the count at 2.
    EXPECT_EQ(changes->addParameterData(100, index), gain);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(changes->getParameterCount(), 2);
    EXPECT_EQ(changes->getParameterData(1), pan);
    EXPECT_EQ(changes->getParameterData(2), nullptr);

    int32 point = -1;
    ASSERT_EQ(gain->addPoint(10, 0.5, point), kResultOk);
    ASSERT_EQ(gain->addPoint(20, 0.75, point), kResultOk);
    // The out-parameter is the index of the point just added, here the second.
    EXPECT_EQ(point, 1);
    int32 offset = 0;
    ParamValue value = 0;
    ASSERT_EQ(gain->getPoint(1, offset, value), kResultOk);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(gain->getPoint(2, offset, value), kInvalidArgument);

    // The next block starts empty; a queue comes back for another parameter, emptied.
    changes->Clear();
    EXPECT_EQ(changes->getParameterCount(), 0);
    EXPECT_EQ(changes->getParameterData(0), nullptr);
    IParamValueQueue* again = changes->addParameterData(3, index);
    // The same pointer shows that the queue once used for id 100 now serves id 3. Its id must
    // change and its two old points must be gone, or they would leak into the new block.
    EXPECT_EQ(again, gain);
    EXPECT_EQ(again->getParameterId(), 3u);
    EXPECT_EQ(again->getPointCount(), 0);
}

TEST(HostApplicationContext, GivesItsNameCutToTheFieldAndMakesNothing)
{
    auto host = ComPtr<HostApplication>::Adopt(new HostApplication(std::u16string(200, u'x')));
    String128 name;
    ASSERT_EQ(host->getName(name), kResultOk);
    // The field holds 128 units, one of them the terminator, so 127 of the 200 remain.
    EXPECT_EQ(FieldText(name), std::u16string(127, u'x'));
    EXPECT_EQ(host->getName(nullptr), kInvalidArgument);

    TUID cid = {};
    TUID iid = {};
    // Starts non-null, so the check below proves that createInstance cleared it.
    void* obj = &name;
    EXPECT_EQ(host->createInstance(cid, iid, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
}

} // namespace
