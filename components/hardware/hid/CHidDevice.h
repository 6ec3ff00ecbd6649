#pragma once
// The access object for one USB HID device: lists the devices present, opens one with a
// write handle and a read handle, and runs a reader thread that writes one queued output
// report and reads one input report in turn, keeping the latest input report as text of
// hexadecimal digit pairs for the UI thread to pick up.
//
// The reader reads with a short time-out and checks its stop flag between reads, so
// Close can signal it, join it and only then close the handles: the library lets a read
// overlap other calls on a device, never its close. The reader never closes anything.
// One output report is written per input report read: the write-outstanding flag is
// taken by compare-exchange, and writes on the write handle are serialised by a mutex
// that no read ever holds.
#include "components/hardware/hid/HidApi.h"
#include "platform/mfc/CString.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct HidListing {
    CString product;
    CString manufacturer;
    CString id; // "vid_%04x&pid_%04x&rev_%04x"
};

class CHidDevice {
public:
    // The longest a read waits before the reader looks at its stop flag again.
    static constexpr int kReadSliceMs = 20;
    // An output report: the report id 0 and 64 bytes.
    static constexpr size_t kReportBytes = 65;

    CHidDevice() = default;
    ~CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // The devices that open for writing and for reading, in the library's order. Their
    // paths are remembered for Open, list position n for entry n.
    std::vector<HidListing> Enumerate();
    // Opens the path remembered for the entry, only while the devices present still
    // list that path with the same id: a device plugged in or out since cannot make the
    // entry open another one. True when both handles opened.
    bool Open(int index);
    // Open, then the reader thread.
    void Start(int index);
    // Stops and joins the reader, closes both handles, forgets the latest report and
    // the queued reports. Not from the reader thread.
    void Close();
    // Close when the reader met a failed read (the device was unplugged).
    void CloseIfReadFailed();
    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }

    // Writes at once, on the calling thread. False when closed, when a write is still
    // unanswered by an input report, or when the write failed; the text is not kept.
    bool WriteReport(const CString& text);
    // For the reader to write before its next read, once the last write was answered.
    void QueueReport(const CString& text);
    // Drops every queued report whose text contains the given text.
    void RemoveQueued(const CString& text);
    CString GetLastReport() const;
    // Completed reads (a report or a failure) since construction; time-outs do not count.
    int GetReadCount() const { return m_readCount.load(std::memory_order_acquire); }
    // Makes the next CloseIfReadFailed close the device, as a failed read does.
    void MarkReadFailed() { m_readFailed.store(true); }

private:
    struct Remembered {
        std::string path;
        CString id;
    };

    void Run();
    void SendNextQueued();
    // False when the read failed.
    bool ReadReport();
    void CloseHandles();
    // Takes the write-outstanding flag and writes the report the text gives.
    bool WriteNow(const CString& text);

    std::optional<HidApi> m_api;
    std::thread m_reader;
    HidDeviceHandle* m_writeHandle = nullptr;
    HidDeviceHandle* m_readHandle = nullptr;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_readFailed{false};
    std::atomic<bool> m_writeOutstanding{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readCount{0};
    std::vector<Remembered> m_listed;
    mutable std::mutex m_reportMutex;
    CString m_lastReport; // under m_reportMutex
    std::mutex m_queueMutex;
    std::deque<CString> m_sendQueue; // under m_queueMutex
    std::mutex m_writeMutex;         // serialises writes on m_writeHandle
};
