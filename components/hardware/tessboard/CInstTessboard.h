#pragma once
// The I/O board component (type 1074): connects to a board over USB HID or over a
// Bluetooth serial port, turns its inputs into board commands and the board's replies
// into its outputs, and is the hub of the board's peripheral components, which reach it
// through the link codes of its spur outputs and the process's board list.
//
// Everything runs on the UI thread except what peripherals call (QueueReport,
// QueuePending, the claims), which may come from the scheduler or the audio thread and
// holds the board list's mutex (TessboardList.h).
#include "components/hardware/IComPortBoard.h"
#include "components/hardware/hid/CInstHID.h"
#include "engine/protocol/PanelHitInfo.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>

class CInstComPortString;

class CInstTessboard : public CInstHID, public IComPortBoard {
public:
    static constexpr int kTypeId = 1074;
    static constexpr int kSpurs = 5; // four spur outputs and the status output
    // Polls without progress before the watchdogs act.
    static constexpr int kUsbStallPolls = 50;
    static constexpr int kSerialStallPolls = 200;
    // Polls after a USB connection before the mask goes out again.
    static constexpr int kMaskDelayPolls = 350;

    CInstTessboard(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstTessboard() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

    void Disconnect() override;
    void OnReport(const CString& text) override;
    bool QueueReport(const CString& text) override;
    void OnDisconnected() override;
    void RemoveQueuedReports(const CString& text) override;
    bool IsOpen() override;
    CString GetLastReport() override;
    void AfterPoll() override;

    void AppendReceived(const CString& text) override;

    // For the peripherals, under the board list's lock.
    void QueuePending(const CString& text);
    CString GetSpurPayload(int spurIndex) const;
    bool ClaimPairedSpur(int spur, bool shareable);
    void ReleaseSpur(int spurIndex);
    bool ClaimBuzzer(int spur);
    bool ReleaseBuzzer(int spur);
    int Revision() const { return m_revision; }
    int BoardNumber() const { return m_boardNumber; }
    bool NeedsClick() const { return m_needsClick; }
    bool IsSerial() const { return m_transport == serial; }

private:
    enum Transport { usb = 0, serial = 1 };

    void ConnectBoard();
    void ConnectUsb(CString name);
    void DisconnectBoard();
    void QueryVersionAndRegister();
    void SendMask();
    void SendChannels(CallId id);
    int InputValue();
    void SendPending();
    void SerialTick();
    void WatchUsb();
    void WatchSerial();
    void ParsePacket(char letter, std::string_view body, std::array<bool, kSpurs>& changed);
    void SetBit(bool& stored, bool value, int output);
    void LeaveList();
    void UnlinkOutputs();
    void FireSpurOutputs();
    bool PortFlag(int output);

    // Read by peripherals on other threads.
    std::atomic<int> m_boardNumber{0};
    std::atomic<int> m_transport{usb};
    PanelHitInfo m_hit; // what a hit on the badge answers
    CString m_pendingOnce; // under the board list's lock
    int m_outputMask = 0;
    std::array<bool, 4> m_bBits{};
    std::array<bool, 5> m_dBits{};
    std::array<int, 5> m_aValues{};
    std::array<CString, kSpurs> m_spurPayload;
    std::array<int, kSpurs> m_spurType{-1, -1, -1, -1, -1};
    CallId m_valuesCallId = 0;
    CString m_boardName;
    bool m_outputsRelinked = false;
    int m_stallCount = 0;
    bool m_needsClick = false;
    int m_versionMajor = 0;
    std::atomic<int> m_revision{-1}; // read by the buzzer's claim
    int m_versionMinor = 0;
    int m_spurCount = 0;
    int m_lastProgress = 0;
    std::array<bool, 4> m_spurClaimed{};   // under the board list's lock
    std::array<bool, 4> m_spurShareable{}; // under the board list's lock
    int m_buzzerSpur = -1;                 // under the board list's lock
    int m_maskDelay = 0;
    bool m_maskPending = false;
    std::unique_ptr<CInstComPortString> m_serialPort;
    int m_comPort = -1;
    std::deque<CString> m_sendQueue; // under the board list's lock
    bool m_versionQueried = false;
    bool m_pendingAllowed = false;
    CString m_receiveBuffer;
    int m_receiveCount = 0;
};
