#pragma once
// CInstNetworkClient: connects to a TCP or UDP server, sends text or hexadecimal bytes
// and outputs what it receives. Inputs (from 0): host, remote port, local port, protocol
// ("udp" in any case for UDP, anything else TCP), connect, disconnect, data, hex mode,
// send, report, clear. Outputs: connected, received data, data sent, status text.
#include "components/system/net/CInstNetworkBase.h"
#include "components/system/net/CSyncInstSocket.h"
#include "engine/protocol/InstClassEntry.h"

class CInstNetworkClient : public CInstNetworkBase {
public:
    // The older id carries the current one.
    static constexpr InstTypeId kTypeIds[] = {{647, 1116}, {1116, 0}};

    CInstNetworkClient(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstNetworkClient() override;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void Unregister() override;

private:
    void Connect(CallId id);
    void Disconnect();
    void Send(CallId id);
    void OnConnected(CallId id);

    CString m_remotePort;
    bool m_connected = false;
    bool m_tcp = true;
    bool m_hex = false;
    CSyncInstSocket m_socket;
};
