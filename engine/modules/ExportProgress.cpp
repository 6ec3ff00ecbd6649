/*
 * Counts steps towards a total and shows them on an optional bar. The constructor enters the
 * object in its CSynth, where ProgressOf finds it from a component, and the destructor takes it
 * out.
 */
#include "engine/modules/ExportProgress.h"

#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "platform/win/MessagePump.h"
#include "base/RunMode.h"

#include <algorithm>

namespace {

int CountComponents(const CInstCustom* module)
{
    int count = 0;
    for (CInst* component : module->GetContents().GetComponents()) {
        ++count;
        // A module counts as itself plus its contents: one holding two plain components adds 3.
        if (component->IsModule())
            count += CountComponents(static_cast<CInstCustom*>(component));
    }
    return count;
}

} // namespace

ExportProgress::ExportProgress(CSynth* synth, int total) : m_total(total), m_synth(synth)
{
    if (m_total <= 0)
        m_total = (synth && synth->GetTopModule()) ? CountComponents(synth->GetTopModule()) : 0;
    if (m_synth)
        m_synth->m_progress = this;
}

ExportProgress::~ExportProgress()
{
    // Another progress object may have taken the place since; that one stays registered.
    if (m_synth && m_synth->m_progress == this)
        m_synth->m_progress = nullptr;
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
    // Extra steps stop at the total.
    m_done = std::min(m_done + 1, m_total);
    // Without pump the count rises but the bar waits for a later call.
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
    CSynth* synth = component ? component->GetSynth() : nullptr;
    return synth ? synth->m_progress : nullptr;
}
