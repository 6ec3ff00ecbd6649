#pragma once
// The generic USB HID component (type 1065): publishes the device lists, connects to the
// device its list index names, sends output reports given as hexadecimal text and
// outputs every new input report as such text. Polled every 10 ms on the UI thread; the
// device's reader only stores the latest report. The I/O board derives from it and
// overrides the hooks below.
#include "components/hardware/hid/CHidDevice.h"
#include "engine/events/CInstIOComponentBase.h"

#include <vector>

class CInstHID : public CInstIOComponentTickerBase {
public:
    CInstHID(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstHID() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

    // The hooks of the board.
    virtual void Disconnect();
    virtual void OnReport(const CString& text);
    virtual bool QueueReport(const CString& text);
    virtual void OnDisconnected() {}
    virtual void RemoveQueuedReports(const CString& text);
    virtual bool IsOpen();
    virtual CString GetLastReport();
    virtual void AfterPoll() {}

    // A negative index reads input 0. Answers the connected flag.
    bool Connect(int index);
    // The lists afresh, without firing outputs.
    void RefreshDeviceList();
    void Poll();

    CHidDevice& Device() { return m_device; }

protected:
    void Fire(int output);
    bool Connected() const { return m_connected; }
    void SetConnected(bool connected) { m_connected = connected; }
    const std::vector<CString>& Products() const { return m_products; }
    const std::vector<CString>& Manufacturers() const { return m_manufacturers; }

private:
    CHidDevice m_device;
    bool m_connected = false;
    CString m_lastReport;
    std::vector<CString> m_products;
    std::vector<CString> m_manufacturers;
    std::vector<CString> m_ids;
};
