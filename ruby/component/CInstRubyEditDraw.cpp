// The Ruby component's drawing: the draw handler on the painting thread and the draw
// method's call on the interpreter thread.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/classes/RubyViewClass.h"

#include <memory>

namespace {

// What a draw call may change on the surface, put back when it is over: the clip, the
// smoothing mode, the text hint and the world transform (moved by the panel's offset).
class SavedSurfaceState {
public:
    explicit SavedSurfaceState(Gdiplus::Graphics& graphics)
        : m_graphics(graphics), m_smoothing(graphics.GetSmoothingMode()), m_hint(graphics.GetTextRenderingHint())
    {
        m_hasClip = graphics.GetClip(&m_clip) == Gdiplus::Ok;
        graphics.GetTransform(&m_transform);
    }
    ~SavedSurfaceState()
    {
        m_graphics.SetTransform(&m_transform);
        if (m_hasClip)
            m_graphics.SetClip(&m_clip, Gdiplus::CombineModeReplace);
        m_graphics.SetSmoothingMode(m_smoothing);
        m_graphics.SetTextRenderingHint(m_hint);
    }
    SavedSurfaceState(const SavedSurfaceState&) = delete;
    SavedSurfaceState& operator=(const SavedSurfaceState&) = delete;

private:
    Gdiplus::Graphics& m_graphics;
    Gdiplus::Region m_clip;
    bool m_hasClip = false;
    Gdiplus::Matrix m_transform;
    Gdiplus::SmoothingMode m_smoothing;
    Gdiplus::TextRenderingHint m_hint;
};

} // namespace

void CInstRubyEdit::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                             int16_t input, void* extra)
{
    CConnectorIn* view = ViewInput(input);
    if (graphics && view && !m_rubyOff && !NIL_P(GetRubyValue(colObject))) {
        const Gdiplus::RectF* area = view->R2L_GetViewArea(id);
        RubyDrawContext context;
        context.surface = std::make_shared<RubyViewSurface>(graphics);
        context.zoom = zoom;
        context.area = Gdiplus::RectF(float(offsetX), float(offsetY), area ? area->Width : 0.0f,
                                      area ? area->Height : 0.0f);
        const std::shared_ptr<RubyViewSurface> surface = context.surface;
        {
            const SavedSurfaceState saved(*graphics);
            if (offsetX != 0 || offsetY != 0)
                graphics->TranslateTransform(-float(offsetX), -float(offsetY));
            PostRubyJob(std::make_shared<CTimedEventRunRubyDraw>(this, input, view->GetLabel(), std::move(context)));
            // Also after a job given up on: from here on it cannot reach the surface,
            // which its caller frees once the paint is over.
            surface->Clear();
        }
    }
    for (CConnectorOut* output : m_outputs)
        if (output->GetType() == ctView)
            output->L2R_Draw(id, graphics, zoom, offsetX, offsetY, extra);
}

void CInstRubyEdit::ExecuteDraw(int viewInput, const CString& viewName, const RubyDrawContext& context)
{
    if (!RubyProtect([&] {
             SetupInstanceVariables();
             return Qnil;
         }).ok)
        return;
    const int arity = MethodArgCount(CString("draw"));
    if (arity == -999)
        return;
    // On the stack the collector scans.
    VALUE arguments[2] = {Qnil, Qnil};
    if (!RubyProtect([&] {
             arguments[0] = CRubyArg::ConnectorRef(viewInput, viewName).ToRuby();
             arguments[1] = RubyViewNew(context);
             return Qnil;
         }).ok)
        return;
    const RubyCallOutcome outcome = arity == 1 ? CallUserCode(GetRubyValue(colObject), rb_intern("draw"), 1, &arguments[1])
                                               : CallUserCode(GetRubyValue(colObject), rb_intern("draw"), 2, arguments);
    RubyViewDetach(arguments[1]);
    if (m_rubyOff || outcome.ok)
        return;
    ReportRubyError(outcome, "draw");
    InvalidateEditor();
}
