#pragma once
// The alarm and GSM I/O box over USB HID: found by its hardware id, opened with a write
// handle and a read handle, a reader thread that decodes the box's responses into the
// state fields, the writers of its commands, and the gate that lets one operation at a
// time run and expires operations the box never answers.
//
// The reader reads with a short time-out and checks its stop flag between reads, so
// Close can signal it, join it and only then close the handles; the reader never
// closes anything. The fields it writes are atomics (the phases stored with release,
// read with acquire, after the texts they follow); the message text and sender are kept
// under a small mutex. Writers take the handle mutex, so a box closed on one thread
// makes the writers of another answer false instead of writing to a closed handle.
#include "components/hardware/hid/HidApi.h"
#include "platform/mfc/CString.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

class CEmacsysDevice {
public:
    static constexpr const char* kHardwareKey = "Vid_04d8&Pid_fd37&rev_1000";
    static constexpr size_t kReportBytes = 65; // report id 0 and 64 bytes
    static constexpr int kReadSliceMs = 20;
    static constexpr int kInputCount = 16;
    static constexpr int kValueCount = 8;
    static constexpr int kNoSignal = 99;
    static constexpr int kMaxNumberChars = 62;
    static constexpr int kMaxTextChars = 160;
    static constexpr int kSendPartChars = 50;
    static constexpr int kReceivePartChars = 40;

    enum Operation { kOpIO = 1, kOpStatus = 2, kOpSignal = 3, kOpSending = 4, kOpReceiving = 5 };

    CEmacsysDevice() = default;
    ~CEmacsysDevice();
    CEmacsysDevice(const CEmacsysDevice&) = delete;
    CEmacsysDevice& operator=(const CEmacsysDevice&) = delete;

    // Opens the first present device whose id text holds the key (case ignored). True
    // when one matched, whether or not both handles opened.
    bool OpenByHardwareId(const char* key);
    // Opens when closed, then starts the reader and writes the start report.
    bool Start();
    // Stops and joins the reader, closes both handles and resets the link state; the
    // input bits, values, texts and last operation kind stay. Not from the reader.
    void Close();
    bool BeginOperation(int kind);

    void ExchangeIO(uint16_t mask);
    bool QuerySignal();
    bool QueryStatus();
    bool DeleteMessage(bool remove);
    bool PrepareSend();
    bool SendNumber(const CString& number);
    bool SendTextPart();
    bool FinishSend();
    bool RequestMessagePart();
    bool RequestSender();
    bool StartSend(const CString& text, const CString& number);
    bool StartReceive();
    bool SendNextPart() { return SendTextPart(); }

    // One input report as the library returns it (without its id byte), any length.
    void DecodeResponse(const unsigned char* bytes, size_t length);

    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }
    bool ReadFailed() const { return m_readFailed.load(); }
    int Signal() const { return m_signal.load(); }
    bool Registered() const { return m_registered.load(); }
    int StatusCode() const { return m_statusCode.load(); }
    bool MessageWaiting() const { return m_messageWaiting.load(); }
    int PartCounter() const { return m_partCounter.load(); }
    int SentPartCounter() const { return m_sentPartCounter.load(); }
    int SendPhase() const { return m_sendPhase.load(std::memory_order_acquire); }
    int ReceivePhase() const { return m_receivePhase.load(std::memory_order_acquire); }
    void SetSendPhase(int phase) { m_sendPhase.store(phase, std::memory_order_release); }
    void SetReceivePhase(int phase) { m_receivePhase.store(phase, std::memory_order_release); }
    bool StatusPending() const { return m_statusPending.load(); }
    bool SignalPending() const { return m_signalPending.load(); }
    bool IOPending() const { return m_ioPending.load(); }
    bool InputBit(int index) const { return m_inputBits[size_t(index)].load(); }
    int Value(int index) const { return m_values[size_t(index)].load(); }
    CString MessageText() const;
    CString Sender() const;
    bool HasOutgoingText() const;

private:
    void Run();
    void ReadResponse();
    // Writes the report when open; false when closed or the write failed.
    bool Write(const unsigned char* report);
    void CloseHandles();
    void DecodeReply(char group, char command, const unsigned char* payload, size_t length);
    void DecodeError(char group, char command);
    void DecodeMessagePart(const CString& payload);
    void ExpireTimeouts();

    std::optional<HidApi> m_api;
    std::thread m_reader;
    std::mutex m_handleMutex; // guards the handles and every write
    HidDeviceHandle* m_writeHandle = nullptr;
    HidDeviceHandle* m_readHandle = nullptr;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_readFailed{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_signal{kNoSignal};
    std::atomic<bool> m_registered{false};
    std::atomic<int> m_statusCode{0};
    std::atomic<bool> m_messageWaiting{false};
    std::atomic<int> m_partCounter{0};
    std::atomic<int> m_sentPartCounter{0};
    std::atomic<int> m_sendPhase{0};
    std::atomic<int> m_receivePhase{0};
    std::atomic<bool> m_statusPending{false};
    std::atomic<bool> m_signalPending{false};
    std::atomic<bool> m_ioPending{false};
    std::atomic<int> m_attempts{0};
    std::array<std::atomic<bool>, kInputCount> m_inputBits{};
    std::array<std::atomic<int>, kValueCount> m_values{};
    std::atomic<int> m_lastKind{0};
    mutable std::mutex m_textMutex;
    CString m_messageText; // under m_textMutex
    CString m_sender;      // under m_textMutex
    CString m_outgoing;    // under m_textMutex
};
