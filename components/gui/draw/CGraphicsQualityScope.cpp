/*
 * Switches a Graphics to chosen smoothing and text modes on construction and restores the earlier
 * ones on destruction. The public constructor and BeginUnsmoothed differ only in the modes they
 * pass to the private constructor.
 */
#include "components/gui/draw/CGraphicsQualityScope.h"

using namespace Gdiplus;

// The initialisers read the current modes before the body sets the new ones; saving later would
// restore the scope's own modes. The Graphics is used again in the destructor, so it must outlive
// the scope.
CGraphicsQualityScope::CGraphicsQualityScope(Graphics* graphics, SmoothingMode smoothing,
                                             TextRenderingHint hint)
    : m_graphics(graphics), m_smoothing(graphics->GetSmoothingMode()),
      m_textHint(graphics->GetTextRenderingHint())
{
    m_graphics->SetSmoothingMode(smoothing);
    m_graphics->SetTextRenderingHint(hint);
}

CGraphicsQualityScope::CGraphicsQualityScope(Graphics* graphics, bool clearType)
    : CGraphicsQualityScope(graphics, SmoothingModeHighQuality,
                            clearType ? TextRenderingHintClearTypeGridFit
                                      : TextRenderingHintAntiAlias)
{
}

// The class cannot be copied, so the result has to be built directly in the caller's variable; a
// named local returned from here would not compile.
CGraphicsQualityScope CGraphicsQualityScope::BeginUnsmoothed(Graphics* graphics, bool clearType)
{
    return CGraphicsQualityScope(graphics, SmoothingModeNone,
                                 clearType ? TextRenderingHintClearTypeGridFit
                                           : TextRenderingHintSystemDefault);
}

CGraphicsQualityScope::~CGraphicsQualityScope()
{
    m_graphics->SetSmoothingMode(SmoothingMode(m_smoothing));
    m_graphics->SetTextRenderingHint(TextRenderingHint(m_textHint));
}
