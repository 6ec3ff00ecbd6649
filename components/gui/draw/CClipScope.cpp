#include "components/gui/draw/CClipScope.h"

using namespace Gdiplus;

CClipScope::CClipScope(Graphics* graphics, const RectF& rect, CombineMode mode) : m_graphics(graphics)
{
    m_graphics->GetClip(&m_saved);
    m_graphics->SetClip(rect, mode);
}

CClipScope::~CClipScope()
{
    m_graphics->SetClip(&m_saved, CombineModeReplace);
}
