#pragma once
// The one ZigBee network of the process: whether a coordinator has started it, the
// settings it was started with and the status text the coordinators show. Every
// coordinator of every engine shows and changes this one state. Only the UI thread writes
// it (connects and withdrawals are carried out there, so they never overlap); getters on
// any thread read the flag atomically and a copy of the text under a small lock.
#include "components/x86/zigbee/ZBDeviceApi.h"
#include "platform/mfc/CString.h"

#include <atomic>
#include <mutex>

class ZigBeeNetworkState {
public:
    static ZigBeeNetworkState& Get();

    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }
    CString GetStatusText() const;

    // The UI thread.
    void SetReady(bool ready) { m_ready.store(ready, std::memory_order_release); }
    void SetStatusText(const CString& text);
    ZBSettings& Settings() { return m_settings; }

    // For tests: the state at process start.
    void Reset();

private:
    ZigBeeNetworkState();

    std::atomic<bool> m_ready{false};
    ZBSettings m_settings{};
    mutable std::mutex m_textLock;
    CString m_statusText;
};
