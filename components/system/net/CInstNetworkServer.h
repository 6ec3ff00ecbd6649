#pragma once
// CInstNetworkServer: listens on a port, accepts up to ten TCP clients at a time (one
// socket each) or receives UDP datagrams from many senders, sends text or bytes to all of
// them, outputs what it receives and answers the greeting token with the running token.
// Inputs (from 0): bind address, port, protocol, start, stop, data, hex mode, send,
// report, clear. Outputs: running, IP text, received data, data sent, status text.
#include "components/system/net/CInstNetworkBase.h"
#include "components/system/net/CSyncInstSocket.h"
#include "engine/protocol/InstClassEntry.h"

#include <array>
#include <memory>

class CInstNetworkServer : public CInstNetworkBase {
public:
    // The older id carries the current one.
    static constexpr InstTypeId kTypeIds[] = {{646, 1115}, {1115, 0}};

    static constexpr int kMaxSockets = 10;

    CInstNetworkServer(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstNetworkServer() override;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void Unregister() override;

private:
    void ChooseListener();
    void Start(CallId id);
    void Stop();
    void SendData(CallId id);
    void SendBytes(const uint8_t* bytes, int length);
    void OnSocketEvent(int32_t value);
    void CloseAll();

    CString m_port;
    CString m_ip;
    bool m_tcp = true;
    bool m_running = false;
    bool m_hex = false;
    bool m_announced = false;
    std::array<std::unique_ptr<CSyncInstSocket>, kMaxSockets> m_sockets;
    CSyncInstSocket* m_listener = nullptr;
};
