#include "engine/protocol/services/ExportProgress.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ParentModule.h"
#include "platform/win/MessagePump.h"
#include "base/RunMode.h"

#include <algorithm>

namespace {

int CountComponents(const IParentModule* module)
{
    int count = 0;
    for (CInst* component : module->GetContainedComponents()) {
        ++count;
        if (const IParentModule* inner = AsParentModule(component))
            count += CountComponents(inner);
    }
    return count;
}

} // namespace

ExportProgress::ExportProgress(CSynth* synth, int total) : m_total(total), m_synth(synth)
{
    IEngineServices* engine = EngineServicesOf(synth);
    const IParentModule* top = engine ? ParentModuleOf(engine->GetTopModule()) : nullptr;
    if (m_total <= 0)
        m_total = top ? CountComponents(top) : 0;
    if (engine)
        engine->SetProgress(this);
}

ExportProgress::~ExportProgress()
{
    IEngineServices* engine = EngineServicesOf(m_synth);
    if (engine && engine->GetProgress() == this)
        engine->SetProgress(nullptr);
}

void ExportProgress::AttachProgressBar(IProgressBar* bar)
{
    m_bar = bar;
    if (m_bar) {
        m_bar->SetRange(0, m_total);
        m_bar->SetPosition(0);
    }
}

void ExportProgress::Step(bool pump)
{
    m_done = std::min(m_done + 1, m_total);
    if (!pump)
        return;
    if (!IsFLStudioRunMode())
        PumpWaitingMessages();
    if (m_bar)
        m_bar->SetPosition(m_done);
}

void ExportProgress::Complete()
{
    m_done = m_total;
    if (m_bar)
        m_bar->SetPosition(m_total);
}

ExportProgress* ProgressOf(CInst* component)
{
    IEngineServices* engine = component ? component->Engine() : nullptr;
    return engine ? engine->GetProgress() : nullptr;
}
