#pragma once
// The serial port component (type 586): lists the serial ports present, opens one with
// the baud rate, stop bits, parity and data bits of its inputs, sends texts as characters
// or as hexadecimal byte pairs, delivers what it receives as text and keeps an optional
// log of everything it does.
//
// Opening runs on a connect thread (a member, joined before the next connect and by the
// destructor), reading and writing on a reader thread; both hand their results to the UI
// thread as SyncEvents. The reader waits on the port and on a stop eventfd together, so
// Close ends it at once. Every connect carries the connect generation it started in; a
// Close in between makes its result superseded (tag 100), and its port is closed.
//
// Tags: 0 connect result ("" or "port:generation"), 2 received text, 3 log text (only
// while logging), 4 a write succeeded, 6 a text left the send queue, 100 a superseded
// connect ("S:port:generation" or "F:port:generation").
#include "components/hardware/CInstComPortBase.h"
#include "components/hardware/SerialPort.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IComPortBoard;

class CInstComPortString : public CInstComPortBase {
public:
    CInstComPortString(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Closes the port and joins both threads; events still queued are dropped.
    ~CInstComPortString() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // UI thread. The calls the owning board makes as well.
    void Connect(int port);
    void Close();
    void QueueSend(const CString& text);
    void ClearSendQueue();
    void ClearLog();
    void ReadLogSwitch();
    void ReadTerminator();

    // Set by the owning board before it connects.
    void SetBoard(IComPortBoard* board) { m_board = board; }
    void SetDefaultBaudRate(int baudRate) { m_defaultBaudRate = baudRate; }
    void SetHexMode(bool hex) { m_hex.store(hex, std::memory_order_relaxed); }
    void SetNoTrailingZero(bool on) { m_noTrailingZero.store(on, std::memory_order_relaxed); }

    // The port numbers present.
    static std::vector<int> ListComPorts();

    // Time-outs of the port, in milliseconds: a read waits this long for a byte, a write
    // of n bytes may take n times the per-byte time plus the constant.
    static constexpr int kReadTimeoutMs = 10;
    static constexpr int kWriteMsPerByte = 60;
    static constexpr int kWriteConstantMs = 10;

private:
    // Connect thread.
    void OpenPort(int port, int generation);
    void ConfigurePort();
    void StartReader();
    void StopReader();
    // Reader thread, on the port it was started for.
    void ReaderLoop(SerialPort& port);
    void ReadByte(SerialPort& port);
    void SendText(SerialPort& port, const CString& text);
    void PostLog(const CString& text);
    void PostText(int tag, const CString& text);

    // UI thread.
    void Log(const CString& text);
    void Fire(int output);
    int InputInt(int input);
    bool InputBoolean(int input);
    CString InputString(int input);
    bool IsInputLinked(int input);

    std::deque<CString> m_sendQueue; // under m_queueMutex
    int m_portNumber = 0;
    bool m_open = false;
    std::atomic<bool> m_logging{true};
    std::atomic<bool> m_hex{false};
    bool m_connecting = false;
    CString m_accumulator; // reader thread only
    CString m_lastReceived;
    CString m_log;
    std::atomic<int> m_terminator{0};
    std::atomic<bool> m_terminatorActive{false};
    std::vector<int> m_portList;
    std::atomic<bool> m_noTrailingZero{false};
    std::atomic<int> m_pendingBytes{0}; // written under m_queueMutex, read without it
    std::unique_ptr<SerialPort> m_port; // adopted under m_stateMutex
    std::mutex m_queueMutex;
    int m_generation = 0;       // under m_stateMutex
    bool m_destroying = false;  // under m_stateMutex
    std::mutex m_stateMutex;
    int m_defaultBaudRate = 9600;
    IComPortBoard* m_board = nullptr;

    std::thread m_connectThread;
    std::thread m_reader;
    int m_stopFd = -1; // the reader's stop eventfd while it runs
};
