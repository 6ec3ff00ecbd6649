#pragma once
// CVst3Synth: the object a VST 3 host creates through the factory, the audio component
// and the edit controller in one, over the format-neutral plug-in core. It translates
// the host's VST 3 calls and types into the core's and back: buses from the core's host
// channels, parameter infos from its host parameters, the state through the host's
// streams, process data into the core's block, MIDI for the host into VST 3 events, and
// the core's edits and restarts onto the host's component handler.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IUnitInfo.h"
#include "shell/plugin/CPluginCore.h"

#include <vector>

class CVst3Synth final
    : public vst3::ComObject<vst3::IComponent, vst3::IAudioProcessor, vst3::IEditController,
                             vst3::IEditController2, vst3::IUnitInfo>,
      public CPluginCore {
public:
    // A new instance built from the process-wide schematic, with its creator's
    // reference; null when the schematic cannot be read or built. Never throws.
    static CVst3Synth* Create();

    // ---- IPluginBase ----------------------------------------------------------------
    vst3::tresult initialize(vst3::FUnknown* context) override;
    vst3::tresult terminate() override;

    // ---- IComponent ------------------------------------------------------------------
    vst3::tresult getControllerClassId(vst3::TUID classId) override;
    vst3::tresult setIoMode(vst3::IoMode mode) override;
    vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                             vst3::BusInfo& bus) override;
    vst3::tresult getRoutingInfo(vst3::RoutingInfo& inInfo, vst3::RoutingInfo& outInfo) override;
    vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                              vst3::TBool state) override;
    vst3::tresult setActive(vst3::TBool state) override;
    vst3::tresult setState(vst3::IBStream* state) override;
    vst3::tresult getState(vst3::IBStream* state) override;

    // ---- IAudioProcessor ---------------------------------------------------------------
    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                     vst3::SpeakerArrangement* outputs,
                                     vst3::int32 numOuts) override;
    vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                    vst3::SpeakerArrangement& arrangement) override;
    vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 getLatencySamples() override;
    vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
    vst3::tresult setProcessing(vst3::TBool state) override;
    vst3::tresult process(vst3::ProcessData& data) override;
    vst3::uint32 getTailSamples() override;

    // ---- IEditController ---------------------------------------------------------------
    vst3::tresult setComponentState(vst3::IBStream* state) override;
    vst3::int32 getParameterCount() override;
    vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info) override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::String128 string) override;
    vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                        vst3::ParamValue& valueNormalized) override;
    vst3::ParamValue normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* createView(vst3::FIDString name) override;

    // ---- IEditController2 --------------------------------------------------------------
    vst3::tresult setKnobMode(vst3::KnobMode mode) override;
    vst3::tresult openHelp(vst3::TBool onlyCheck) override;
    vst3::tresult openAboutBox(vst3::TBool onlyCheck) override;

    // ---- IUnitInfo ---------------------------------------------------------------------
    vst3::int32 getUnitCount() override;
    vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) override;
    vst3::int32 getProgramListCount() override;
    vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo& info) override;
    vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::String128 name) override;
    vst3::tresult getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::CString attributeId,
                                 vst3::String128 attributeValue) override;
    vst3::tresult hasProgramPitchNames(vst3::ProgramListID listId,
                                       vst3::int32 programIndex) override;
    vst3::tresult getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                      vst3::int16 midiPitch, vst3::String128 name) override;
    vst3::UnitID getSelectedUnit() override;
    vst3::tresult selectUnit(vst3::UnitID unitId) override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir,
                               vst3::int32 busIndex, vst3::int32 channel,
                               vst3::UnitID& unitId) override;
    vst3::tresult setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                     vst3::IBStream* data) override;

    // The VST 3 event of a MIDI message for the host.
    static vst3::Event ToHostEvent(const PluginMidiEvent& midi);
    // The MIDI message of a host event: notes with their velocity, others empty.
    static void ConvertHostNoteEvent(const vst3::Event& event, CMidiMessage& message);

protected:
    ProductHead ReadProductHead(CArchive& ar) override;
    void HostBeginEdit(uint32_t id) override;
    void HostPerformEdit(uint32_t id, double value) override;
    void HostEndEdit(uint32_t id) override;
    void HostRestart(Restart what) override;

private:
    CVst3Synth() = default;
    ~CVst3Synth() override { ReleaseEngine(); }

    struct Bus {
        vst3::String128 name;
        vst3::int32 channels;
        vst3::SpeakerArrangement arrangement;
        bool active;
    };

    // ---- Controller (CVst3SynthControl.cpp) ----------------------------------------
    void DeclareBuses();
    void DeclareAudioBuses(std::vector<Bus>& buses, int channels, bool input);

    // ---- Audio (CVst3SynthProcess.cpp) -----------------------------------------------
    static PluginTransport Transport(const vst3::ProcessContext& context);
    bool CollectChannels(vst3::AudioBusBuffers* buses, int busCount, int wanted,
                         float** slots, std::vector<float>& scratch, bool shared,
                         int numSamples);
    void HandOverMidiOut(vst3::IEventList* outputs);
    void PrepareScratch(int maxSamples);

    float* m_inputs[kMaxChannels] = {};
    float* m_outputs[kMaxChannels] = {};
    std::vector<Bus> m_audioIn, m_audioOut, m_eventIn, m_eventOut;
    // Zeroed stand-ins for channels the host leaves out, one run of the block size per
    // channel slot and direction.
    std::vector<float> m_inputScratch, m_outputScratch;
    int m_scratchSamples = 0;
    vst3::ComPtr<vst3::IComponentHandler> m_handler;
};
