#include "components/gui/GuiClasses.h"

#include "components/gui/CInstAllEdit.h"
#include "components/gui/CInstAreaConverters.h"
#include "components/gui/CInstButtonTrigger.h"
#include "components/gui/CInstColour.h"
#include "components/gui/CInstColourConverters.h"
#include "components/gui/CInstColourMatrix.h"
#include "components/gui/CInstDrawBitmap.h"
#include "components/gui/CInstDrawGraphs.h"
#include "components/gui/CInstDrawInvalidate.h"
#include "components/gui/CInstDrawModifiers.h"
#include "components/gui/CInstDrawText.h"
#include "components/gui/CInstFocusMode.h"
#include "components/gui/CInstFullScreen.h"
#include "components/gui/CInstGradientFills.h"
#include "components/gui/CInstMouseArea.h"
#include "components/gui/CInstMouseCapture.h"
#include "components/gui/CInstMouseClick.h"
#include "components/gui/CInstMouseDrag.h"
#include "components/gui/CInstMouseDragAcu.h"
#include "components/gui/CInstMouseTracking.h"
#include "components/gui/CInstVSTEditorOpen.h"
#include "components/gui/CInstViewArea.h"
#include "components/gui/CInstViewShapes.h"
#include "components/gui/CInstColourDialog.h"
#include "components/gui/CInstViewResize.h"
#include "components/gui/CInstViewTransforms.h"

namespace {

constexpr InstClassEntry kGuiClasses[] = {
    {"CInstViewFillRect", &CreateInstOf<CInstViewFillRect>},
    {"CInstViewDrawRect", &CreateInstOf<CInstViewDrawRect>},
    {"CInstDrawFRRect", &CreateInstOf<CInstDrawFRRect>},
    {"CInstDrawRRect", &CreateInstOf<CInstDrawRRect>},
    {"CInstDrawFEllipse", &CreateInstOf<CInstDrawFEllipse>},
    {"CInstDrawEllipse", &CreateInstOf<CInstDrawEllipse>},
    {"CInstDrawLine", &CreateInstOf<CInstDrawLine>},
    {"CInstDrawArc", &CreateInstOf<CInstDrawArc>},
    {"CInstDrawCustom", &CreateInstOf<CInstDrawCustom>},
    {"CInstDrawBitmap", &CreateInstOf<CInstDrawBitmap>},
    {"CInstDrawBitmapRC", &CreateInstOf<CInstDrawBitmapRC>},
    {"CInstDrawBitmapArea", &CreateInstOf<CInstDrawBitmapArea>},
    {"CInstDrawText", &CreateInstOf<CInstDrawText>},
    {"CInstVSTEditorOpen", &CreateInstOf<CInstVSTEditorOpen>},
    {"CInstDrawInvalidate", &CreateInstOf<CInstDrawInvalidate>},
    {"CInstDrawInvalidateArea", &CreateInstOf<CInstDrawInvalidateArea>},
    {"CInstAllEdit", &CreateInstOf<CInstAllEdit>},
    {"CInstFocusMode", &CreateInstOf<CInstFocusMode>},
    {"CInstFullScreen", &CreateInstOf<CInstFullScreen>},
    {"CInstMouseLDown", &CreateInstOf<CInstMouseLDown>},
    {"CInstMouseLUp", &CreateInstOf<CInstMouseLUp>},
    {"CInstMouseRDown", &CreateInstOf<CInstMouseRDown>},
    {"CInstMouseRUp", &CreateInstOf<CInstMouseRUp>},
    {"CInstMouseLDoubleClick", &CreateInstOf<CInstMouseLDoubleClick>},
    {"CInstMouseRDoubleClick", &CreateInstOf<CInstMouseRDoubleClick>},
    {"CInstMouseMove", &CreateInstOf<CInstMouseMove>},
    {"CInstMouseOver", &CreateInstOf<CInstMouseOver>},
    {"CInstMouseWheel", &CreateInstOf<CInstMouseWheel>},
    {"CInstMouseCapture", &CreateInstOf<CInstMouseCapture>},
    {"CInstMouseArea", &CreateInstOf<CInstMouseArea>},
    {"CInstMouseDrag", &CreateInstOf<CInstMouseDrag>},
    {"CInstMouseDragAbs", &CreateInstOf<CInstMouseDragAbs>},
    {"CInstMouseDragAcuX", &CreateInstOf<CInstMouseDragAcuX>},
    {"CInstMouseDragAcuY", &CreateInstOf<CInstMouseDragAcuY>},
    {"CInstMouseDragAcuXY", &CreateInstOf<CInstMouseDragAcuXY>},
    {"CInstButtonTrigger", &CreateInstOf<CInstButtonTrigger>},
    {"CInstViewArea", &CreateInstOf<CInstViewArea>},
    {"CInstDrawClip", &CreateInstOf<CInstDrawClip>},
    {"CInstDrawRotate", &CreateInstOf<CInstDrawRotate>},
    {"CInstDrawScale", &CreateInstOf<CInstDrawScale>},
    {"CInstDrawLoop", &CreateInstOf<CInstDrawLoop>},
    {"CInstAreaToFloat", &CreateInstOf<CInstAreaToFloat>},
    {"CInstFloatToArea", &CreateInstOf<CInstFloatToArea>},
    {"CInstAreaUnion", &CreateInstOf<CInstAreaUnion>},
    {"CInstGridToPixel", &CreateInstOf<CInstGridToPixel>},
    {"CInstGridToPixelArea", &CreateInstOf<CInstGridToPixelArea>},
    {"CInstDrawGraphLines", &CreateInstOf<CInstDrawGraphLines>},
    {"CInstDrawGraphDots", &CreateInstOf<CInstDrawGraphDots>},
    {"CInstDrawPALines", &CreateInstOf<CInstDrawPALines>},
    {"CInstGraphToPA", &CreateInstOf<CInstGraphToPA>},
    {"CInstFillLinearGradRect", &CreateInstOf<CInstFillLinearGradRect>},
    {"CInstFillRadialGradRect", &CreateInstOf<CInstFillRadialGradRect>},
    {"CInstViewSize", &CreateInstOf<CInstViewSize>},
    {"CInstViewScale", &CreateInstOf<CInstViewScale>},
    {"CInstViewSection", &CreateInstOf<CInstViewSection>},
    {"CInstViewResize", &CreateInstOf<CInstViewResize>},
    {"CInstColour", &CreateInstOf<CInstColour>},
    {"CInstColourDialog", &CreateInstOf<CInstColourDialog>},
    {"CInstColourToInt", &CreateInstOf<CInstColourToInt>},
    {"CInstIntToColour", &CreateInstOf<CInstIntToColour>},
    {"CInstColourToHSV", &CreateInstOf<CInstColourToHSV>},
    {"CInstHSVToColour", &CreateInstOf<CInstHSVToColour>},
    {"CInstColourMatrix", &CreateInstOf<CInstColourMatrix>},
    {"CInstColourMatrixSet", &CreateInstOf<CInstColourMatrixSet>},
};

}  // namespace

std::span<const InstClassEntry> GetGuiClasses()
{
    return kGuiClasses;
}
