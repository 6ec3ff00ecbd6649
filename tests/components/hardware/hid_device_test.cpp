// The HID access object over the fake library: listing, opening by the remembered path,
// the report texts both ways, one write per answer, an unplugged device and a device
// that never answers.
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/VendorLibrary.h"
#include "components/hardware/hid/CHidDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using hid_test::WaitFor;

// Records the last output report and answers it, or stays silent.
struct Recorder {
    std::vector<unsigned char> lastWrite;
    // Cleared by a test that needs a write to stay unanswered until it pushes a report itself.
    bool answer = true;

    // The fake calls this for each output report with the context given to AddDevice, so the
    // Recorder must live as long as the device can still write. The return value is the length of
    // the reply: 1 delivers the byte in reply, 0 leaves the write unanswered.
    static size_t Handle(void* context, const unsigned char* report, size_t length, unsigned char* reply,
                         size_t)
    {
        auto* self = static_cast<Recorder*>(context);
        self->lastWrite.assign(report, report + length);
        if (!self->answer)
            return 0;
        // This byte comes back as an input report, so a test sees it as the text "42".
        reply[0] = 0x42;
        return 1;
    }
};

// Each test starts from an empty fake and points the hidapi family at the fake library. CHidDevice
// objects are locals of the test bodies, so they are gone before TearDown resets the fake and
// restores the library files.
class HidDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_hid_reset();
        SetVendorLibraryFiles(VendorFamily::hidapi, {CORVANE_FAKE_HIDAPI});
    }
    void TearDown() override
    {
        fake_hid_reset();
        ResetVendorLibraryFiles(VendorFamily::hidapi);
    }
    // Without a recorder the device has no write handler, so only Push produces input. The product
    // name mixes three kinds of character on purpose: one that is the same in Latin-1, the euro
    // sign, and one that the code page lacks.
    void AddDevice(const char* path, unsigned short product = 0x0002, Recorder* recorder = nullptr)
    {
        fake_hid_add(path, 0x1D50, product, 0x0100, L"Pad \u00e9\u20ac\u4e00", L"Maker",
                     recorder ? &Recorder::Handle : nullptr, recorder);
    }
    void Push(const char* path, std::vector<unsigned char> report)
    {
        fake_hid_push(path, report.data(), report.size());
    }
};

TEST_F(HidDeviceTest, ListsDevicesThatOpenTwiceWithTheirIdAndCodePageStrings)
{
    AddDevice("/dev/hidraw0");
    AddDevice("/dev/hidraw1", 0xABCD);
    // One refused open is enough to drop the device from the first listing. The refusal is then
    // used up, so the second Enumerate finds both devices.
    fake_hid_refuse_opens("/dev/hidraw1", 1);
    CHidDevice device;
    std::vector<HidListing> listings = device.Enumerate();
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].id, CString("vid_1d50&pid_0002&rev_0100"));
    EXPECT_EQ(listings[0].product, CString("Pad \xE9\x80?"));
    EXPECT_EQ(listings[0].manufacturer, CString("Maker"));
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0); // the probe closed what it opened

    listings = device.Enumerate();
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_EQ(listings[1].id, CString("vid_1d50&pid_abcd&rev_0100"));
}

TEST_F(HidDeviceTest, LongDeviceStringsAreCutTo255Bytes)
{
    // 300 characters exceed the limit, so 45 of them must be cut. The null manufacturer passed
    // below must come out as an empty string.
    const std::wstring name(300, L'x');
    fake_hid_add("/dev/hidraw0", 1, 2, 3, name.c_str(), nullptr, nullptr, nullptr);
    CHidDevice device;
    const std::vector<HidListing> listings = device.Enumerate();
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].product.GetLength(), 255);
    EXPECT_TRUE(listings[0].manufacturer.IsEmpty());
}

TEST_F(HidDeviceTest, AnEntryOpensItsOwnPathOrNothingAfterAHotPlug)
{
    AddDevice("/dev/hidraw0");
    AddDevice("/dev/hidraw1", 0x0003);
    CHidDevice device;
    ASSERT_EQ(device.Enumerate().size(), 2u);
    // Open takes an index into the remembered listing, not into the devices present now. Entry 1
    // must therefore still reach /dev/hidraw1 after entry 0 has gone.
    fake_hid_unplug("/dev/hidraw0"); // entry 1 would now be at position 0
    EXPECT_TRUE(device.Open(1));
    // One Open holds two handles on the path, and Close has to release both.
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw1"), 2);
    device.Close();
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw1"), 0);
    EXPECT_FALSE(device.Open(0)); // its device left
    EXPECT_FALSE(device.Open(2));
    EXPECT_FALSE(device.Open(-1));

    fake_hid_unplug("/dev/hidraw1");
    // The path exists again but with product 0009 instead of 0003. The remembered path alone is
    // not enough for Open: the id must match the listing too.
    AddDevice("/dev/hidraw1", 0x0009); // another device on the same path
    EXPECT_FALSE(device.Open(1));
}

TEST_F(HidDeviceTest, InputReportsBecomeTextOfUpperCasePairs)
{
    AddDevice("/dev/hidraw0");
    CHidDevice device;
    device.Enumerate();
    // Start also runs the reader, which is what picks up pushed reports.
    device.Start(0);
    ASSERT_TRUE(device.IsOpen());
    // 64 bytes become 128 characters. The leading 0x0A checks that a small value keeps its zero
    // and that letters are upper case, giving "0AAB" for the first two bytes.
    std::vector<unsigned char> full(64, 0xAB);
    full[0] = 0x0A;
    Push("/dev/hidraw0", full);
    ASSERT_TRUE(WaitFor([&] { return device.GetReadCount() == 1; }));
    const CString text = device.GetLastReport();
    EXPECT_EQ(text.GetLength(), 128);
    EXPECT_EQ(CString(text.Left(4)), CString("0AAB"));
    device.Close();
    // Close clears the last text, so a stale report cannot be taken for one from a later session.
    EXPECT_TRUE(device.GetLastReport().IsEmpty());
}

TEST_F(HidDeviceTest, OutputReportsAreSixtyFiveBytesWithReportIdZero)
{
    struct Case {
        CString text;
        std::vector<unsigned char> head;
    };
    // Each text is read as pairs of hex digits placed after the zero report id. "abc" yields only
    // AB because the odd last digit is dropped, and 200 digits are cut to 128, which fills all 64
    // data bytes.
    const Case cases[] = {
        {"01ff", {0x00, 0x01, 0xFF, 0x00}},
        {"abc", {0x00, 0xAB, 0x00}},
        {CString('1', 200), {0x00, 0x11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.GetString());
        fake_hid_reset();
        // Declared before the device, so it is destroyed after it and the handler's context stays
        // valid throughout.
        Recorder recorder;
        AddDevice("/dev/hidraw0", 2, &recorder);
        CHidDevice device;
        device.Enumerate();
        ASSERT_TRUE(device.Open(0));
        ASSERT_TRUE(device.WriteReport(c.text));
        ASSERT_EQ(recorder.lastWrite.size(), 65u);
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), recorder.lastWrite.begin()));
        // Counts the report id plus the converted bytes: "abc" gives 1 + 3 / 2 = 2, and the long
        // text gives 1 + 64 = 65, which leaves no padding to check. Everything from here to byte
        // 64 must be zero.
        const size_t used = 1 + size_t(std::min(c.text.GetLength(), 128) / 2);
        for (size_t i = used; i < 65; ++i)
            EXPECT_EQ(recorder.lastWrite[i], 0) << i;
    }
}

TEST_F(HidDeviceTest, ASecondWriteBeforeTheAnswerIsDropped)
{
    Recorder recorder;
    // With a silent device the first write stays pending, and that blocks the later ones.
    recorder.answer = false;
    AddDevice("/dev/hidraw0", 2, &recorder);
    CHidDevice device;
    device.Enumerate();
    device.Start(0);
    EXPECT_TRUE(device.WriteReport("01"));
    EXPECT_FALSE(device.WriteReport("02"));
    device.QueueReport("03"); // waits for the answer
    // Two read slices give the reader time to write "03" too early, so a count of 1 afterwards
    // shows that it held the report back.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * CHidDevice::kReadSliceMs));
    EXPECT_EQ(fake_hid_writes("/dev/hidraw0"), 1);
    // Any input report counts as the answer, which frees the reader to write the queued "03".
    Push("/dev/hidraw0", {0x55});
    ASSERT_TRUE(WaitFor([&] { return fake_hid_writes("/dev/hidraw0") == 2; }));
    // Index 0 holds the report id, so the data starts at index 1.
    EXPECT_EQ(recorder.lastWrite[1], 0x03);
    EXPECT_FALSE(device.WriteReport("04")); // "03" is unanswered
}

TEST_F(HidDeviceTest, QueuedReportsAreWrittenByTheReader)
{
    Recorder recorder;
    AddDevice("/dev/hidraw0", 2, &recorder);
    CHidDevice device;
    device.Enumerate();
    device.Start(0);
    device.QueueReport("2356");
    // The text "42" can only appear after the queued report was written and the recorder's reply
    // was read back.
    ASSERT_TRUE(WaitFor([&] { return device.GetLastReport() == "42"; }));
    EXPECT_EQ(recorder.lastWrite[1], 0x23);
    EXPECT_EQ(recorder.lastWrite[2], 0x56);
}

TEST_F(HidDeviceTest, AnUnpluggedDeviceFailsItsReadAndClosesOnTheNextCheck)
{
    AddDevice("/dev/hidraw0");
    CHidDevice device;
    device.Enumerate();
    device.Start(0);
    fake_hid_unplug("/dev/hidraw0");
    ASSERT_TRUE(WaitFor([&] { return device.GetReadCount() == 1; })); // a failure counts
    // The failed read alone does not close the device. It stays open until CloseIfReadFailed is
    // called, and callers have to expect that interval.
    EXPECT_TRUE(device.IsOpen());
    device.CloseIfReadFailed();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.WriteReport("01"));
}

TEST_F(HidDeviceTest, CloseOfADeviceThatNeverAnswersJoinsTheReader)
{
    AddDevice("/dev/hidraw0");
    CHidDevice device;
    device.Enumerate();
    device.Start(0);
    // Several slices pass without input, so the reader has timed out and resumed before Close has
    // to join it.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CHidDevice::kReadSliceMs));
    EXPECT_EQ(device.GetReadCount(), 0); // time-outs are not reads
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0);
}

TEST_F(HidDeviceTest, WithoutTheLibraryNothingIsListedOrOpened)
{
    SetVendorLibraryFiles(VendorFamily::hidapi, {"libcorvane-no-such-hid.so"});
    // The device is present in the fake, so the empty listing can only come from the library that
    // fails to load.
    AddDevice("/dev/hidraw0");
    CHidDevice device;
    EXPECT_TRUE(device.Enumerate().empty());
    device.Start(0);
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(HidDeviceTest, TheRealLibraryOnAMachineWithoutHidDevicesListsNothing)
{
    ResetVendorLibraryFiles(VendorFamily::hidapi);
    // Real devices would make the result depend on the machine, so the test skips itself there.
    if (std::filesystem::exists("/dev/hidraw0"))
        GTEST_SKIP() << "this machine has HID devices";
    CHidDevice device;
    EXPECT_TRUE(device.Enumerate().empty());
    device.Start(0);
    EXPECT_FALSE(device.IsOpen());
}

} // namespace
