#pragma once
// The port library under the MIDI devices, as the devices use it: the names of the ports
// there are now, an input that hands every event's bytes to a callback, an output that
// sends bytes. Real ports come from RtMidiBackend; tests put a fake in its place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A port call failed; what() is the port library's own text.
class MidiBackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called on the port library's thread (the JACK process thread) for every event, with
// bytes that stay valid for the call only. It must neither allocate nor wait.
using MidiBytesCallback = void (*)(const uint8_t* bytes, size_t size, void* context);

// An open input port; destroying it closes the port, after which the callback is never
// called again.
class IMidiInputPort {
public:
    virtual ~IMidiInputPort() = default;
};

class IMidiOutputPort {
public:
    virtual ~IMidiOutputPort() = default;
    // One complete message; throws MidiBackendError.
    virtual void Send(const uint8_t* bytes, size_t size) = 0;
    // The longest SysEx message this port carries whole.
    virtual size_t MaxSysexBytes() const = 0;
};

class IMidiBackend {
public:
    virtual ~IMidiBackend() = default;
    // The ports other programs offer now, by their names (UTF-8 bytes), without the
    // devices' own ports. Empty when the port system is not there.
    virtual std::vector<std::string> InputPortNames() = 0;
    virtual std::vector<std::string> OutputPortNames() = 0;
    // Opens the port of that name: null when there is no such port now; throws
    // MidiBackendError when the port library refuses.
    virtual std::unique_ptr<IMidiInputPort> OpenInput(const std::string& name, MidiBytesCallback callback,
                                                      void* context) = 0;
    virtual std::unique_ptr<IMidiOutputPort> OpenOutput(const std::string& name) = 0;
};
