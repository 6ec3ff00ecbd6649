#include "components/gui/draw/CClipScope.h"

using namespace Gdiplus;

CClipScope::CClipScope(Graphics* graphics, const RectF& rect) : m_graphics(graphics)
{
    m_graphics->GetClip(&m_saved);
    m_graphics->SetClip(rect, CombineModeReplace);
}

CClipScope::~CClipScope()
{
    m_graphics->SetClip(&m_saved, CombineModeReplace);
}
