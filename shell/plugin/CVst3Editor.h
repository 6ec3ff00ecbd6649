#pragma once
// The VST 3 editor view: the host's view object over CVstEditorBase. The host calls it on
// its UI thread; the window work runs on ours (posted and waited for). While attached, a
// 20 ms timer of the host's run loop hands the engine's queued host requests (edits,
// resizes) over on the host's thread.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "shell/CVstEditorBase.h"
#include "shell/plugin/CPluginCore.h"

#include <memory>

class CVst3Editor final : public vst3::ComObject<vst3::IPlugView, vst3::ITimerHandler> {
public:
    // owner is the plug-in object (kept alive by the view); core its engine side.
    CVst3Editor(vst3::FUnknown* owner, CPluginCore& core);

    static constexpr vst3::TimerInterval kRequestTimerMs = 20;

    vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult attached(void* parent, vst3::FIDString type) override;
    vst3::tresult removed() override;
    vst3::tresult onWheel(float) override { return vst3::kResultFalse; }
    vst3::tresult onKeyDown(vst3::char16, vst3::int16, vst3::int16) override { return vst3::kResultFalse; }
    vst3::tresult onKeyUp(vst3::char16, vst3::int16, vst3::int16) override { return vst3::kResultFalse; }
    vst3::tresult getSize(vst3::ViewRect* size) override;
    vst3::tresult onSize(vst3::ViewRect* newSize) override;
    vst3::tresult onFocus(vst3::TBool) override { return vst3::kResultFalse; }
    vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult canResize() override { return vst3::kResultFalse; }
    vst3::tresult checkSizeConstraint(vst3::ViewRect*) override { return vst3::kResultOk; }

    void onTimer() override;

private:
    ~CVst3Editor();
    void RegisterTimer();
    void UnregisterTimer();
    void ResizeHostFrame();

    vst3::FUnknown* m_owner;
    CPluginCore& m_core;
    std::unique_ptr<CVstEditorBase> m_base; // made and destroyed on the window thread
    vst3::IPlugFrame* m_frame = nullptr;
    vst3::IRunLoop* m_runLoop = nullptr; // held while our timer is registered
    bool m_attached = false;
    bool m_inResize = false;
};
