#pragma once
// Sends a DMX512 universe through an FTDI adapter: a thread of its own repeats break,
// start code and the 512 slots of the newest frame, then a 30 ms pause, until closed.
// Frames reach it through three buffers: SetFrame fills the free one and publishes it by
// one atomic exchange, and the sender takes the newest at the start of each frame, so a
// frame on the wire is always one that was set whole. The pauses are waits that Close
// interrupts; Close joins the sender before it closes the adapter.
#include "components/hardware/dmx/FtdiApi.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

class CDmxSender {
public:
    static constexpr size_t kSlots = 512;
    using Frame = std::array<uint8_t, kSlots>;

    CDmxSender();
    ~CDmxSender();
    CDmxSender(const CDmxSender&) = delete;
    CDmxSender& operator=(const CDmxSender&) = delete;

    // Opens the n-th adapter and configures it for DMX; the sender settles for a second
    // before its first frame. 1 when the sender runs (already or now), 0 when no adapter
    // opened, -1 to -4 when the reset, the rate, the line or the flow control was
    // refused (the adapter is closed again then).
    int Open(int number);
    // Stops the sender (interrupting its waits), then closes the adapter. UI thread.
    void Close();
    bool IsRunning() const { return m_thread.joinable(); }
    // Any one thread at a time.
    void SetFrame(std::span<const uint8_t, kSlots> frame);

private:
    bool Bound();
    bool OpenNumber(int number);
    int Configure();
    void CloseDevice();
    void Run();
    // False when Close interrupted the wait.
    bool Wait(std::chrono::milliseconds duration);
    const Frame& TakeNewest();
    void SendFrame(const Frame& frame);

    static constexpr uint8_t kFresh = 4;

    std::optional<FtdiApi> m_api;
    FtdiContext* m_context = nullptr;
    bool m_open = false;
    uint8_t m_startCode = 0;
    std::array<Frame, 3> m_buffers{};
    uint8_t m_writing = 0; // the writer's own buffer
    std::atomic<uint8_t> m_published{1}; // a buffer index, with kFresh when newer than the sender's
    uint8_t m_sending = 2; // the sender's own buffer
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::thread m_thread;
};
