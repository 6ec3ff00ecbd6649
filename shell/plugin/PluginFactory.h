#pragma once
// The class factory a VST 3 host asks the library for: one audio-module class described
// by the process-wide description record, whose instances are CVst3Synth objects.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IPluginFactory.h"

class CPluginInfo;

class CPluginFactory final : public vst3::ComObject<vst3::IPluginFactory3> {
public:
    // The factory and class information from the record as it is now.
    explicit CPluginFactory(const CPluginInfo& info);

    vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override;
    vst3::int32 countClasses() override;
    vst3::tresult getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
    vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString interfaceId,
                                 void** obj) override;
    vst3::tresult getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) override;
    vst3::tresult getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) override;
    vst3::tresult setHostContext(vst3::FUnknown* context) override;

    const vst3::PFactoryInfo& FactoryInfo() const { return m_factoryInfo; }
    const vst3::PClassInfo2& ClassInfo() const { return m_classInfo; }

private:
    ~CPluginFactory() override = default;

    vst3::PFactoryInfo m_factoryInfo;
    vst3::PClassInfo2 m_classInfo;
};

// The library's start-up in the VST 3 run mode, and the component catalogue the
// instances build from. False when the start-up fails. Never throws.
bool StartVst3Plugin() noexcept;

// The process-wide factory with a reference for the caller, built on the first call.
// When the library's start-up has not run yet, it runs first, so that the factory
// describes the product; null when the start-up fails. Never throws.
vst3::IPluginFactory* GetProcessPluginFactory();
