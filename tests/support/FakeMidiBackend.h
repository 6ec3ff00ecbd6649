#pragma once
// MIDI ports for tests: ports come and go when a test says so, input events are fed from
// whichever thread the test chooses (standing for the port library's thread), sent bytes
// are kept per port, and opens and sends fail on request.
#include "devices/midi/MidiBackend.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeMidiBackend final : public IMidiBackend {
public:
    struct Shared; // what the ports and the test share; outlives the back end

    FakeMidiBackend();
    ~FakeMidiBackend() override;

    // The test's side; any thread.
    class Control {
    public:
        void AddInput(const std::string& name);
        void AddOutput(const std::string& name);
        void RemoveInput(const std::string& name);
        void RemoveOutput(const std::string& name);
        // Every open input of that name gets the bytes as one event, on the calling thread.
        // False when none is open.
        bool Feed(const std::string& name, const std::vector<uint8_t>& bytes);
        void FailOpens(bool fail);
        void FailSends(bool fail);
        void SetMaxSysexBytes(size_t bytes);
        // The messages sent to the output of that name, each as its bytes.
        std::vector<std::vector<uint8_t>> Sent(const std::string& name);
        int OpenInputCount(const std::string& name);
        // How often the port system was reached: a list of names, or an open.
        int SystemUses();

        std::shared_ptr<Shared> shared;
    };
    Control GetControl() const { return Control{m_shared}; }

    std::vector<std::string> InputPortNames() override;
    std::vector<std::string> OutputPortNames() override;
    std::unique_ptr<IMidiInputPort> OpenInput(const std::string& name, MidiBytesCallback callback,
                                              void* context) override;
    std::unique_ptr<IMidiOutputPort> OpenOutput(const std::string& name) override;

private:
    std::shared_ptr<Shared> m_shared;
};
