// What the window's keys and menus ask of the editing layer besides navigation, and what
// the modifier passes on to the engine. The front-panel item selection comes with
// editing; until then these give the answers of nothing selected for panel editing.
#include "editor/CSchematicModifier.h"

#include "engine/synth/CSynth.h"

CInstHandle CSchematicModifier::GetPanelItemsModule() const { return {}; }

size_t CSchematicModifier::GetSelectedPanelItemCount() const { return 0; }

Gdiplus::PointF CSchematicModifier::GetPanelItemOrigin() const { return {}; }

Gdiplus::RectF CSchematicModifier::GetPanelItemRect() const { return {}; }

int CSchematicModifier::GetMenuItemOrder() const { return -1; }

int CSchematicModifier::GetMenuItemOwnerCount() const { return 0; }

void CSchematicModifier::OnKeyDown(unsigned key, unsigned repeat, unsigned flags)
{
    if (m_engine)
        m_engine->OnKeyDown(key, repeat, flags);
}

void CSchematicModifier::OnKeyUp(unsigned key, unsigned repeat, unsigned flags)
{
    if (m_engine)
        m_engine->OnKeyUp(key, repeat, flags);
}

bool CSchematicModifier::IsKeyboardMidiOpen() const
{
    IEngineServices* engine = m_engine;
    return engine && engine->IsKeyboardMidiOpen();
}

void CSchematicModifier::DeliverKeyboardMidi(int entry)
{
    if (IEngineServices* engine = m_engine)
        engine->DeliverKeyboardMidi(entry);
}

void CSchematicModifier::SetModified(bool modified)
{
    if (m_engine)
        m_engine->SetRunFlag(modified);
}
