#pragma once
// One plug-in instance driven as a host drives it: created from the factory, initialized
// with the host's context, its buses and parameters read, processing started and
// stopped, its state taken and given back, and everything undone in reverse order.
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IUnitInfo.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Vst3Module;

// A program list of the controller's units, with its programs' names.
struct ProgramList {
    vst3::ProgramListID id = 0;
    std::u16string name;
    std::vector<std::u16string> programs;
};

class Vst3Instance {
public:
    // Creates the class at classIndex of the module's factory and initializes it. The
    // host context and component handler are made here unless given (tests keep their
    // own to check what the plug-in did with them).
    Vst3Instance(Vst3Module& module, size_t classIndex,
                 vst3::ComPtr<HostApplication> host = {},
                 vst3::ComPtr<ComponentHandler> handler = {});
    // Stops processing if it runs, terminates and releases the plug-in.
    ~Vst3Instance();
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    const std::vector<vst3::BusInfo>& Buses(vst3::MediaType type, vst3::BusDirection dir) const;
    // The channels of all audio buses of one direction.
    vst3::int32 AudioChannelCount(vst3::BusDirection dir) const;
    // Empty when the plug-in has no controller on the same object.
    std::vector<vst3::ParameterInfo> Parameters() const;
    // Empty without unit information.
    std::vector<ProgramList> ProgramLists() const;
    vst3::ParamValue ParameterValue(vst3::ParamID id) const;
    // Through setParamNormalized; false when the controller refuses it or there is none.
    bool SetParameter(vst3::ParamID id, vst3::ParamValue value);
    // Through the program-change parameter; false without one or out of its range.
    bool SelectProgram(vst3::int32 program);

    // setupProcessing, the plug-in's own bus arrangements given back, every bus
    // activated, setActive and setProcessing.
    void Start(const vst3::ProcessSetup& setup);
    // misalignedStack: entered with the stack 4 bytes off its alignment (32-bit host only).
    void Process(vst3::ProcessData& data, bool misalignedStack = false);
    void Stop();
    bool Started() const { return m_active; }

    // The component's state, or nothing when it answers none.
    std::optional<std::vector<uint8_t>> GetState();
    // False when the component refuses the bytes.
    bool SetState(const std::vector<uint8_t>& bytes);

    vst3::IComponent* Component() const { return m_component.get(); }
    vst3::IAudioProcessor* Processor() const { return m_processor.get(); }
    vst3::IEditController* Controller() const { return m_controller.get(); }
    HostApplication& Host() const { return *m_host; }
    ComponentHandler& Handler() const { return *m_handler; }

private:
    void ReadBuses();
    void Teardown();
    void ActivateBuses(bool state);

    std::string m_className;
    vst3::ComPtr<HostApplication> m_host;
    vst3::ComPtr<ComponentHandler> m_handler;
    vst3::ComPtr<vst3::IComponent> m_component;
    vst3::ComPtr<vst3::IAudioProcessor> m_processor;
    vst3::ComPtr<vst3::IEditController> m_controller;
    bool m_initialized = false;
    bool m_active = false;
    bool m_processing = false;
    // By media type and direction.
    std::vector<vst3::BusInfo> m_buses[2][2];
};
