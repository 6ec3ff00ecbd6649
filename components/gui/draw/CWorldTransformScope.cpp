/*
 * Reads the Graphics' transform on construction and writes it back on destruction, so the Graphics
 * must outlive the scope.
 */
#include "components/gui/draw/CWorldTransformScope.h"

CWorldTransformScope::CWorldTransformScope(Gdiplus::Graphics* graphics) : m_graphics(graphics)
{
    m_graphics->GetTransform(&m_saved);
}

CWorldTransformScope::~CWorldTransformScope()
{
    m_graphics->SetTransform(&m_saved);
}
