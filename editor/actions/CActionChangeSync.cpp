/*
 * Writes one number into a list of modules and restores each module's own number from a parallel
 * list.
 */
#include "editor/actions/CActionChangeSync.h"

CActionChangeSync::CActionChangeSync(CSchematicModifier* modifier, std::vector<CInstHandle> modules, int16_t number,
                                     bool keepMode)
    : CAction(modifier, false), m_handles(std::move(modules)), m_newNumber(number), m_keepMode(keepMode)
{
    // Read before any Do; Undo relies on m_oldNumbers[i] belonging to m_handles[i], so neither
    // list may be reordered alone.
    for (const CInstHandle& h : m_handles)
        m_oldNumbers.push_back(h.GetModuleNumber());
}

// A handle that names no module is left alone by the handle itself.
void CActionChangeSync::Do()
{
    for (const CInstHandle& h : m_handles)
        h.SetModuleNumber(m_newNumber);
}

void CActionChangeSync::Undo()
{
    for (size_t i = 0; i < m_handles.size(); ++i)
        m_handles[i].SetModuleNumber(m_oldNumbers[i]);
}
