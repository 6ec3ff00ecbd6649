#pragma once
// The host's side of a controller's edits: every call is kept, in order, for the host
// to report and for tests to check.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IEditController.h"

#include <mutex>
#include <thread>
#include <vector>

struct HandlerCall {
    enum class Kind { BeginEdit, PerformEdit, EndEdit, RestartComponent };

    Kind kind;
    vst3::ParamID id = 0;          // the edits
    vst3::ParamValue value = 0;    // PerformEdit
    vst3::int32 flags = 0;         // RestartComponent

    friend bool operator==(const HandlerCall&, const HandlerCall&) = default;
};

class ComponentHandler : public vst3::ComObject<vst3::IComponentHandler> {
public:
    vst3::tresult beginEdit(vst3::ParamID id) override;
    vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
    vst3::tresult endEdit(vst3::ParamID id) override;
    vst3::tresult restartComponent(vst3::int32 flags) override;

    std::vector<HandlerCall> Calls() const;
    // The thread each call came on, in the order of Calls.
    std::vector<std::thread::id> Threads() const;

private:
    vst3::tresult Record(const HandlerCall& call);

    // A plug-in may call from a thread of its own.
    mutable std::mutex m_mutex;
    std::vector<HandlerCall> m_calls;
    std::vector<std::thread::id> m_threads;
};
