/*
 * Keeps a module's components and links in two owning lists. Each change to the component list
 * leaves the stored indexes equal to the positions, while taking an entry out of either list hands
 * it back undeleted.
 */
#include "engine/ModuleContents.h"

#include "engine/CInstCustom.h"
#include "engine/CLink.h"
#include "engine/CSynth.h"

#include <algorithm>

ModuleContents::~ModuleContents()
{
    // Components first: their connectors destroy the links still attached, taking each
    // out of this list, so no link is freed while a connector still points at it.
    std::vector<CInst*> components;
    // Emptying the member first means a destructor that calls back into this object cannot disturb
    // the loop. The link list stays in place, since those destructors still erase from it.
    components.swap(m_components);
    for (CInst* component : components)
        delete component;
    std::vector<CLink*> links;
    links.swap(m_links);
    for (CLink* link : links)
        delete link;
}

void ModuleContents::AddComponent(CInst* component)
{
    component->SetIndex(int16_t(m_components.size()));
    m_components.push_back(component);
}

void ModuleContents::InsertComponent(CInst* component)
{
    int index = component->GetIndex();
    // With five components, a stored index of 2 inserts before the third, while -1 or 5 appends.
    if (index >= 0 && size_t(index) < m_components.size())
        m_components.insert(m_components.begin() + index, component);
    else
        m_components.push_back(component);
    // Runs before the renumbering, so components behind the new one still hold their old indexes
    // here.
    component->OnReinsert();
    Renumber();
}

void ModuleContents::RemoveComponent(CInst* component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end())
        m_components.erase(it);
    // Reached even when the component was not in the list.
    component->OnRemove();
    if (CSynth* synth = m_owner ? m_owner->GetSynth() : nullptr)
        synth->ForgetInstance(component);
    Renumber();
}

bool ModuleContents::ContainsComponent(const CInst* component) const
{
    return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
}

void ModuleContents::AddLink(CLink* link)
{
    m_links.push_back(link);
}

void ModuleContents::RemoveLink(CLink* link)
{
    auto it = std::find(m_links.begin(), m_links.end(), link);
    if (it != m_links.end())
        m_links.erase(it);
}

void ModuleContents::Renumber()
{
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->SetIndex(int16_t(i));
}
