#pragma once
// A serial component over pseudo-terminals: the test holds each master end, the
// component opens the slave end as its port through the port-list hook. Waiting is on
// conditions with a generous deadline, draining the device events meanwhile.
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/CInstComPortString.h"
#include "components/hardware/SerialPortList.h"
#include "engine/events/SyncEvent.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace serial_test {

constexpr int kPortType = 586;
using hardware_test::kValueType;
constexpr int kProbeType = 942;
constexpr int kFlagProbeType = 943;

// The master end of a pseudo-terminal, and the slave's path.
class Pty {
public:
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
            m_path = name;
            close(slave); // the component opens its own
            fcntl(m_master, F_SETFL, O_NONBLOCK);
        }
    }
    ~Pty() { CloseMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    void CloseMaster()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    void Send(const std::vector<uint8_t>& bytes) { ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What the component wrote, once count bytes arrived (or the deadline passed).
    std::vector<uint8_t> Receive(size_t count)
    {
        std::vector<uint8_t> got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            uint8_t buffer[256];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int m_master = -1;
    std::string m_path;
};

// Records the texts it receives, then does what the component does.
class CRecordingPort : public CInstComPortString {
public:
    using CInstComPortString::CInstComPortString;
    void OnSyncEvent(SyncEvent* event) override
    {
        if (event->GetCode() == 2 && event->GetString())
            received.push_back(std::string(event->GetString()->GetString(), size_t(event->GetString()->GetLength())));
        CInstComPortString::OnSyncEvent(event);
    }
    std::vector<std::string> received;
};

// Holds the connect thread inside the port-list hook until released.
class ConnectGate {
public:
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    // In the hook.
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_closed; });
        --m_waiting;
    }
    bool WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_waiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    int m_waiting = 0;
};

class SerialBench : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        using Ct = std::initializer_list<int>;
        m_bench.Catalogue().Define(kPortType,
                                   Ct{ctInt, ctInt, ctInt, ctInt, ctInt, ctTrigger, ctTrigger, ctString, ctInt,
                                      ctTrigger, ctBoolean, ctBoolean, ctTrigger, ctBoolean, ctTrigger, ctTrigger},
                                   Ct{ctBoolean, ctString, ctTrigger, ctString, ctIntArray, ctBoolean, ctInt});
        m_bench.Catalogue().Define(kProbeType, {ctString}, {});
        m_bench.Catalogue().Define(kFlagProbeType, {ctBoolean}, {});
        SyncEventQueue::Get().Drain();
        SetSerialPortSource([this] {
            m_gate.Pass();
            std::vector<SerialPortEntry> ports;
            for (const SerialPortEntry& port : m_ports)
                ports.push_back(port);
            return ports;
        });
    }
    void TearDown() override
    {
        m_gate.Open();
        for (CInst* component : m_made) {
            m_bench.Top()->GetContents().RemoveComponent(component);
            delete component;
        }
        SyncEventQueue::Get().Drain();
        SetSerialPortSource(nullptr);
    }

    // A port component with the inputs the test links; logging on unless told. The test
    // destroys it before the hook goes.
    CRecordingPort* MakePort(bool logging = true)
    {
        auto* port = m_bench.Make<CRecordingPort>(kPortType);
        m_made.push_back(port);
        if (logging)
            LinkBool(port, 11, true);
        port->OnAttach();
        return port;
    }

    // Drains device events until done() holds or the deadline passes.
    static bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            SyncEventQueue::Get().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static std::string LogOf(CInst* port)
    {
        const CString log = port->R2L_GetString(0, 3);
        return std::string(log.GetString(), size_t(log.GetLength()));
    }
    static bool IsOpen(CInst* port) { return port->R2L_GetBoolean(0, 0); }
    static bool IsConnecting(CInst* port) { return port->R2L_GetBoolean(0, 5); }
    static bool LogHas(CInst* port, const std::string& text) { return LogOf(port).find(text) != std::string::npos; }

    // Connects port to the pseudo-terminal under number and waits until it is open.
    bool Open(CInst* port, Pty& pty, int number)
    {
        m_ports.push_back({number, pty.Path()});
        LinkInt(port, 0, number);
        TriggerInput(port, 5);
        return WaitFor([&] { return !IsConnecting(port); }) && IsOpen(port);
    }

    // Starts a connect to the pseudo-terminal under number and holds its thread in the
    // port-list hook; false when it never got there.
    bool StartHeldConnect(CInst* port, Pty& pty, int number)
    {
        m_ports.push_back({number, pty.Path()});
        LinkInt(port, 0, number);
        m_gate.Close();
        TriggerInput(port, 5);
        return m_gate.WaitUntilHeld();
    }

    std::vector<CInst*> m_made;
    std::vector<SerialPortEntry> m_ports;
    ConnectGate m_gate;
};

} // namespace serial_test
