/*
 * Takes a plug-in object through its life: creation, initialization, processing and termination.
 * The component is the object the factory makes; processor and controller are further interfaces
 * queried from it, and only the controller may be missing. m_initialized, m_active and
 * m_processing record how far that life has gone, so Stop and Teardown undo just the steps that
 * were taken. Check turns a failed result into an exception; the calls on the way down go
 * unchecked, which matters because the destructor makes them.
 */
#include "tools/vst3host/Vst3Instance.h"

#include "platform/vst3/Vst3Strings.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MisalignedStackCall.h"
#include "tools/hostcommon/HostError.h"
#include "tools/vst3host/Vst3Module.h"

using namespace vst3;

namespace {

// Any result but kResultOk counts as a failure, so a caller that tolerates another answer must
// test for it first, as Start does with setProcessing.
void Check(tresult result, const std::string& what)
{
    if (result != kResultOk)
        throw Vst3HostError(what + " failed (result " + std::to_string(result) + ")");
}

} // namespace

Vst3Instance::Vst3Instance(Vst3Module& module, size_t classIndex, ComPtr<HostApplication> host,
                           ComPtr<ComponentHandler> handler)
    : m_host(host ? std::move(host) : ComPtr<HostApplication>::Adopt(new HostApplication)),
      m_handler(handler ? std::move(handler)
                        : ComPtr<ComponentHandler>::Adopt(new ComponentHandler))
{
    const ClassDescription& description = module.Classes().at(classIndex);
    m_className = "\"" + description.name + "\"";
    // Comes before createInstance, so a factory that takes a host context already has it while it
    // makes the object.
    module.SetHostContext(m_host.get());
    void* obj = nullptr;
    if (module.PluginFactory()->createInstance(description.cid.data(), IComponent::iid.data(),
                                               &obj) != kResultOk ||
        !obj)
        throw Vst3HostError("the factory made no instance of " + m_className);
    // createInstance hands over a reference that the caller owns, so the pointer is adopted and
    // not given a further reference.
    m_component = ComPtr<IComponent>::Adopt(static_cast<IComponent*>(obj));
    m_processor = m_component.As<IAudioProcessor>();
    if (!m_processor)
        throw Vst3HostError(m_className + " has no audio processor");
    m_controller = m_component.As<IEditController>();

    Check(m_component->initialize(static_cast<IHostApplication*>(m_host.get())),
          m_className + " initialize");
    // Set only after initialize succeeds, since this flag makes Teardown call terminate. If
    // initialize fails, the exception leaves the constructor and the ComPtr members just release
    // the object.
    m_initialized = true;
    try {
        if (m_controller)
            m_controller->setComponentHandler(m_handler.get());
        ReadBuses();
    } catch (...) {
        // A destructor does not run for an object whose constructor throws, so the initialized
        // component has to be torn down here.
        Teardown();
        throw;
    }
}

Vst3Instance::~Vst3Instance()
{
    Teardown();
}

// The order matters: processing ends first, the controller lets go of the handler while both still
// exist, and terminate comes before the references are released. In the constructor's failure path
// Stop finds both of its flags false and does nothing.
void Vst3Instance::Teardown()
{
    Stop();
    if (m_controller)
        m_controller->setComponentHandler(nullptr);
    if (m_initialized)
        m_component->terminate();
    m_initialized = false;
    m_controller.reset();
    m_processor.reset();
    m_component.reset();
}

void Vst3Instance::ReadBuses()
{
    for (MediaType type : {kAudio, kEvent}) {
        for (BusDirection dir : {kInput, kOutput}) {
            const int32 count = m_component->getBusCount(type, dir);
            for (int32 i = 0; i < count; ++i) {
                BusInfo info{};
                Check(m_component->getBusInfo(type, dir, i, info),
                      m_className + " bus information");
                // Both indexes are comparisons used as 0 or 1: audio outputs go to [0][1], event
                // inputs to [1][0]. The lists are filled once, at construction, so later changes
                // to the plug-in's buses do not show in them.
                m_buses[type == kEvent][dir == kOutput].push_back(info);
            }
        }
    }
}

const std::vector<BusInfo>& Vst3Instance::Buses(MediaType type, BusDirection dir) const
{
    return m_buses[type == kEvent][dir == kOutput];
}

int32 Vst3Instance::AudioChannelCount(BusDirection dir) const
{
    int32 count = 0;
    for (const BusInfo& bus : Buses(kAudio, dir))
        count += bus.channelCount;
    return count;
}

std::vector<ParameterInfo> Vst3Instance::Parameters() const
{
    std::vector<ParameterInfo> parameters;
    if (!m_controller)
        return parameters;
    const int32 count = m_controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        Check(m_controller->getParameterInfo(i, info), m_className + " parameter information");
        parameters.push_back(info);
    }
    return parameters;
}

std::vector<ProgramList> Vst3Instance::ProgramLists() const
{
    std::vector<ProgramList> lists;
    const ComPtr<IUnitInfo> units = m_controller ? m_controller.As<IUnitInfo>() : ComPtr<IUnitInfo>();
    if (!units)
        return lists;
    const int32 count = units->getProgramListCount();
    for (int32 i = 0; i < count; ++i) {
        ProgramListInfo info{};
        Check(units->getProgramListInfo(i, info), m_className + " program list information");
        ProgramList list;
        list.id = info.id;
        list.name = std::u16string(FieldText(info.name));
        for (int32 p = 0; p < info.programCount; ++p) {
            String128 name = {};
            Check(units->getProgramName(info.id, p, name), m_className + " program name");
            list.programs.emplace_back(FieldText(name));
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

ParamValue Vst3Instance::ParameterValue(ParamID id) const
{
    // Without a controller the answer is 0.0, which a caller cannot tell from a parameter at its
    // minimum.
    return m_controller ? m_controller->getParamNormalized(id) : 0.0;
}

bool Vst3Instance::SetParameter(ParamID id, ParamValue value)
{
    return m_controller && m_controller->setParamNormalized(id, value) == kResultOk;
}

bool Vst3Instance::SelectProgram(int32 program)
{
    for (const ParameterInfo& p : Parameters()) {
        if (!(p.flags & ParameterInfo::kIsProgramChange))
            continue;
        // stepCount is the highest program index, not the number of programs: with 128 programs it
        // is 127, and 0 to 127 are accepted. The first program-change parameter decides; later
        // ones are not tried.
        if (program < 0 || program > p.stepCount)
            return false;
        // m_controller needs no test here, because Parameters() is empty without one and the loop
        // body would not run.
        return SetParameter(p.id, m_controller->plainParamToNormalized(p.id, program));
    }
    return false;
}

void Vst3Instance::Start(const ProcessSetup& setup)
{
    // While the instance is active a further Start is ignored, its setup included, so a new sample
    // rate or block size needs Stop first.
    if (m_active)
        return;
    Check(m_processor->canProcessSampleSize(setup.symbolicSampleSize),
          m_className + " canProcessSampleSize");
    // setupProcessing takes a non-const reference, so it gets a copy of the const setup.
    ProcessSetup copy = setup;
    Check(m_processor->setupProcessing(copy), m_className + " setupProcessing");

    // Indexed by BusDirection itself, which relies on kInput being 0 and kOutput being 1.
    std::vector<SpeakerArrangement> arrangements[2];
    for (BusDirection dir : {kInput, kOutput}) {
        for (size_t i = 0; i < Buses(kAudio, dir).size(); ++i) {
            SpeakerArrangement arrangement = 0;
            Check(m_processor->getBusArrangement(dir, int32(i), arrangement),
                  m_className + " getBusArrangement");
            arrangements[dir].push_back(arrangement);
        }
    }
    Check(m_processor->setBusArrangements(arrangements[kInput].data(),
                                          int32(arrangements[kInput].size()),
                                          arrangements[kOutput].data(),
                                          int32(arrangements[kOutput].size())),
          m_className + " setBusArrangements with its own arrangements");
    // Setup, arrangements and bus activation belong to the inactive state in VST 3, so setActive
    // has to come after them.
    ActivateBuses(true);
    Check(m_component->setActive(true), m_className + " setActive");
    // Recorded before setProcessing is tried: if that call fails, Stop still deactivates the
    // component and its buses.
    m_active = true;
    // Plug-ins may answer "not implemented": processing goes on all the same.
    const tresult processing = m_processor->setProcessing(true);
    if (processing != kResultOk && processing != kNotImplemented)
        Check(processing, m_className + " setProcessing");
    m_processing = true;
}

void Vst3Instance::Process(ProcessData& data, bool misalignedStack)
{
    const tresult result =
        misalignedStack ? ProcessOnMisalignedStack(*m_processor, data) : m_processor->process(data);
    Check(result, m_className + " process");
}

// Undoes Start in reverse. Each flag guards its own step and is cleared afterwards, so calling
// this twice, or without a Start, does nothing.
void Vst3Instance::Stop()
{
    if (m_processing)
        m_processor->setProcessing(false);
    m_processing = false;
    if (m_active) {
        m_component->setActive(false);
        ActivateBuses(false);
    }
    m_active = false;
}

void Vst3Instance::ActivateBuses(bool state)
{
    for (MediaType type : {kAudio, kEvent}) {
        for (BusDirection dir : {kInput, kOutput}) {
            for (size_t i = 0; i < Buses(type, dir).size(); ++i)
                m_component->activateBus(type, dir, int32(i), state);
        }
    }
}

std::optional<std::vector<uint8_t>> Vst3Instance::GetState()
{
    const auto stream = ComPtr<MemoryStream>::Adopt(new MemoryStream);
    if (m_component->getState(stream.get()) != kResultOk)
        return std::nullopt;
    return stream->Bytes();
}

bool Vst3Instance::SetState(const std::vector<uint8_t>& bytes)
{
    // Only the component is given the bytes. m_controller is an interface of the same object, so
    // no separate hand-over of the state to it follows.
    const auto stream = ComPtr<MemoryStream>::Adopt(new MemoryStream(bytes));
    return m_component->setState(stream.get()) == kResultOk;
}
