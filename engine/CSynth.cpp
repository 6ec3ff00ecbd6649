#include "engine/CSynth.h"

#include "engine/CEngineRegistry.h"
#include "engine/CInstCustom.h"

CSynth::CSynth(SynthOwnerInterface* owner) : m_owner(owner)
{
    m_registry = new CEngineRegistry();
    m_topModule = new CInstCustom(0, this, nullptr, 10, 10);
    m_viewedModule = m_topModule;
}

CSynth::~CSynth()
{
    m_closing = true;
    delete m_topModule;
    m_topModule = nullptr;
    m_viewedModule = nullptr;
    delete m_registry;
}

void CSynth::AttachNewInstances()
{
    for (CInst* component : m_newInstances)
        component->OnAttach();
}

void CSynth::ForgetInstance(CInst*)
{
    // Pending repaints are kept by the repaint service, which joins with the window.
}

void CSynth::InvalidateComponent(CInst*)
{
    // Repaints reach a view window, which joins with the window.
}
