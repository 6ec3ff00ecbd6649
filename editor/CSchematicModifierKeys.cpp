// What the window's keys ask of the editing layer. The selection, the navigation path,
// the bookmarks and the front-panel item selection come with editing; until then these
// give the answers of an empty selection at the root.
#include "editor/CSchematicModifier.h"

#include "engine/synth/CSynth.h"

void CSchematicModifier::ClearSelection(bool) { m_selection.clear(); }

bool CSchematicModifier::HasPanelLinks() const { return false; }

void CSchematicModifier::WalkWirelessForward(const CInstHandle&) {}

void CSchematicModifier::WalkWirelessBackward(const CInstHandle&) {}

void CSchematicModifier::SelectNextComponent(const CInstHandle&) {}

void CSchematicModifier::SelectPreviousComponent(const CInstHandle&) {}

bool CSchematicModifier::GoToParentModule() { return false; }

int CSchematicModifier::GetPathIndex() const { return 0; }

bool CSchematicModifier::GoToPathLevel(int) { return false; }

void CSchematicModifier::SetBookmark(int) {}

bool CSchematicModifier::GoToBookmark(int) { return false; }

void CSchematicModifier::SetZoom(float) {}

int CSchematicModifier::GetInsertCountForType(int) const { return 0; }

POINT CSchematicModifier::IntPointFromModule(POINT client) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    return {client.x + LONG(o.X), client.y + LONG(o.Y)};
}

CInstHandle CSchematicModifier::GetPanelItemsModule() const { return {}; }

size_t CSchematicModifier::GetSelectedPanelItemCount() const { return 0; }

Gdiplus::PointF CSchematicModifier::GetPanelItemOrigin() const { return {}; }

Gdiplus::RectF CSchematicModifier::GetPanelItemRect() const { return {}; }

int CSchematicModifier::GetMenuItemOrder() const { return -1; }

int CSchematicModifier::GetMenuItemOwnerCount() const { return 0; }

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
