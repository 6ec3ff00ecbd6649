#pragma once
// CSyncInstSocket: the socket a network component owns. It connects on a thread of its
// own and hands every status line, received text and connection event to its owner as
// sync events, so that all component work happens on the UI thread. The owner closes its
// sockets in its own destructor, before its sync base forgets the proxy.
#include "components/system/net/CSocketComm.h"
#include "platform/mfc/CString.h"

#include <atomic>

class CSyncInst;

class CSyncInstSocket : public CSocketComm {
public:
    // The tags of the events posted to the owner.
    enum Tag { tagConnected = 0, tagReceived = 2, tagStatus = 3, tagSocketEvent = 4, tagTrying = 5 };

    // index: this socket's place among its owner's sockets, carried by its socket events.
    explicit CSyncInstSocket(CSyncInst* owner = nullptr, int index = 0);
    ~CSyncInstSocket() override;

    void SetHexMode(bool on) { m_hex.store(on); }
    bool GetHexMode() const { return m_hex.load(); }

    // The value of a socket event (tag 4): the event code and the socket's index.
    static int32_t EventValue(int code, int index) { return index << 8 | (code & 255); }
    static int EventCode(int32_t value) { return value & 255; }
    static int EventIndex(int32_t value) { return value >> 8; }

protected:
    void ConnectWorker() override;
    void OnReceived(const uint8_t* bytes, int length) override;
    void OnSocketEvent(int code, const sockaddr_in& peer) override;
    bool BeginConnect() override;

private:
    void Post(const CString& text, int tag);

    CSyncInst* m_owner;
    int m_index;
    std::atomic<bool> m_hex{false};
};
