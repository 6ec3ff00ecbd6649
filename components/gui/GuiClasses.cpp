/*
 * Holds a constant table that ties numeric type ids to the functions that create front-panel
 * components, and hands it out as a read-only view. Nothing is created or registered here: a
 * caller takes the span from GetGuiClasses and can call a row's function when it wants an object.
 * The includes serve the table, since each class named in it must be declared before CreateInstOf
 * can be instantiated for it. No state changes, so no call has to come before another.
 */
#include "components/gui/GuiClasses.h"

#include "components/gui/bitmap/CInstBitmapArray.h"
#include "components/gui/bitmap/CInstBitmapCreate.h"
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "components/gui/bitmap/CInstBitmapGetAt.h"
#include "components/gui/bitmap/CInstBitmapResize.h"
#include "components/gui/bitmap/CInstBitmapSH.h"
#include "components/gui/bitmap/CInstBitmapSave.h"
#include "components/gui/bitmap/CInstBitmapSize.h"
#include "components/gui/bitmap/CInstGetPixel.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstGuiEdit.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "components/gui/views/CInstAreaConverters.h"
#include "components/gui/controls/CInstButtonTrigger.h"
#include "components/gui/controls/CInstIndexSelector.h"
#include "components/gui/window/CInstGuiPopupList.h"
#include "components/gui/colour/CInstColour.h"
#include "components/gui/colour/CInstColourConverters.h"
#include "components/gui/colour/CInstColourMatrix.h"
#include "components/gui/views/CInstDrawBitmap.h"
#include "components/gui/views/CInstDrawGraphs.h"
#include "components/gui/views/CInstDrawInvalidate.h"
#include "components/gui/views/CInstDrawModifiers.h"
#include "components/gui/views/CInstDrawText.h"
#include "components/gui/window/CInstFocusMode.h"
#include "components/gui/window/CInstGuiDropList.h"
#include "components/gui/window/CInstMsgBox.h"
#include "components/gui/views/CInstModuleGuiSupersed.h"
#include "components/gui/window/CInstExeBackCol.h"
#include "components/gui/window/CInstExeZoom.h"
#include "components/gui/window/CInstFullScreen.h"
#include "components/gui/window/CInstViewWindow.h"
#include "components/gui/views/CInstGradientFills.h"
#include "components/gui/mouse/CInstMouseArea.h"
#include "components/gui/mouse/CInstMouseCapture.h"
#include "components/gui/mouse/CInstMouseClick.h"
#include "components/gui/mouse/CInstMouseDrag.h"
#include "components/gui/mouse/CInstMouseDragAcu.h"
#include "components/gui/mouse/CInstMouseDropFiles.h"
#include "components/gui/mouse/CInstMouseTracking.h"
#include "components/gui/window/CInstVSTEditorOpen.h"
#include "components/gui/views/CInstViewArea.h"
#include "components/gui/views/CInstViewShapes.h"
#include "components/gui/colour/CInstColourDialog.h"
#include "components/gui/views/CInstViewResize.h"
#include "components/gui/views/CInstViewTransforms.h"

namespace {

// A row holds a type id, a second number and a pointer to a creating function; naming a class here
// compiles its creation but runs nothing. No type id occurs twice, and a new row must keep to that
// for an id to name one class. Several ids may share a class: 11, 29, 88, 117, 118, 119 and 406
// give CInstAllEdit, 225 and 499 give CInstMouseOver. The second number is 0 except in four rows,
// where it is the id of another row with the same class: 117 has 88, 118 has 11, 119 has 29 and 25
// has 236.
constexpr InstClassEntry kGuiClasses[] = {
    {218, 0, &CreateInstOf<CInstViewFillRect>},
    {219, 0, &CreateInstOf<CInstViewDrawRect>},
    {53, 0, &CreateInstOf<CInstDrawFRRect>},
    {98, 0, &CreateInstOf<CInstDrawRRect>},
    {220, 0, &CreateInstOf<CInstDrawFEllipse>},
    {221, 0, &CreateInstOf<CInstDrawEllipse>},
    {62, 0, &CreateInstOf<CInstDrawLine>},
    {109, 0, &CreateInstOf<CInstDrawArc>},
    {370, 0, &CreateInstOf<CInstDrawCustom>},
    {106, 0, &CreateInstOf<CInstDrawBitmap>},
    {372, 0, &CreateInstOf<CInstDrawBitmapRC>},
    {172, 0, &CreateInstOf<CInstDrawBitmapArea>},
    {96, 0, &CreateInstOf<CInstDrawText>},
    {476, 0, &CreateInstOf<CInstVSTEditorOpen>},
    {132, 0, &CreateInstOf<CInstDrawInvalidate>},
    {131, 0, &CreateInstOf<CInstDrawInvalidateArea>},
    {11, 0, &CreateInstOf<CInstAllEdit>},
    {29, 0, &CreateInstOf<CInstAllEdit>},
    {88, 0, &CreateInstOf<CInstAllEdit>},
    {117, 88, &CreateInstOf<CInstAllEdit>},
    {118, 11, &CreateInstOf<CInstAllEdit>},
    {119, 29, &CreateInstOf<CInstAllEdit>},
    {406, 0, &CreateInstOf<CInstAllEdit>},
    {193, 0, &CreateInstOf<CInstGuiEdit>},
    {236, 0, &CreateInstOf<CInstMultiLineEdit>},
    {25, 236, &CreateInstOf<CInstMultiLineEdit>},
    {1067, 0, &CreateInstOf<CInstFocusMode>},
    {485, 0, &CreateInstOf<CInstFullScreen>},
    {557, 0, &CreateInstOf<CInstExeZoom>},
    {1055, 0, &CreateInstOf<CInstExeBackCol>},
    {1189, 0, &CreateInstOf<CInstViewWindow>},
    {89, 0, &CreateInstOf<CInstMouseLDown>},
    {213, 0, &CreateInstOf<CInstMouseLUp>},
    {209, 0, &CreateInstOf<CInstMouseRDown>},
    {333, 0, &CreateInstOf<CInstMouseRUp>},
    {334, 0, &CreateInstOf<CInstMouseLDoubleClick>},
    {335, 0, &CreateInstOf<CInstMouseRDoubleClick>},
    {222, 0, &CreateInstOf<CInstMouseMove>},
    {225, 0, &CreateInstOf<CInstMouseOver>},
    {499, 0, &CreateInstOf<CInstMouseOver>},
    {1111, 0, &CreateInstOf<CInstMouseWheel>},
    {426, 0, &CreateInstOf<CInstMouseCapture>},
    {65, 0, &CreateInstOf<CInstMouseArea>},
    {662, 0, &CreateInstOf<CInstMouseDropFiles>},
    {55, 0, &CreateInstOf<CInstMouseDrag>},
    {102, 0, &CreateInstOf<CInstMouseDragAbs>},
    {110, 0, &CreateInstOf<CInstMouseDragAcuX>},
    {108, 0, &CreateInstOf<CInstMouseDragAcuY>},
    {111, 0, &CreateInstOf<CInstMouseDragAcuXY>},
    {17, 0, &CreateInstOf<CInstButtonTrigger>},
    {408, 0, &CreateInstOf<CInstIndexSelector>},
    {194, 0, &CreateInstOf<CInstGuiPopupList>},
    {237, 0, &CreateInstOf<CInstGuiDropList>},
    {420, 0, &CreateInstOf<CInstViewArea>},
    {428, 0, &CreateInstOf<CInstDrawClip>},
    {107, 0, &CreateInstOf<CInstDrawRotate>},
    {162, 0, &CreateInstOf<CInstDrawScale>},
    {116, 0, &CreateInstOf<CInstDrawLoop>},
    {130, 0, &CreateInstOf<CInstAreaToFloat>},
    {54, 0, &CreateInstOf<CInstFloatToArea>},
    {133, 0, &CreateInstOf<CInstAreaUnion>},
    {422, 0, &CreateInstOf<CInstGridToPixel>},
    {423, 0, &CreateInstOf<CInstGridToPixelArea>},
    {230, 0, &CreateInstOf<CInstDrawGraphLines>},
    {618, 0, &CreateInstOf<CInstDrawGraphDots>},
    {241, 0, &CreateInstOf<CInstDrawPALines>},
    {242, 0, &CreateInstOf<CInstGraphToPA>},
    {446, 0, &CreateInstOf<CInstFillLinearGradRect>},
    {447, 0, &CreateInstOf<CInstFillRadialGradRect>},
    {421, 0, &CreateInstOf<CInstViewSize>},
    {1109, 0, &CreateInstOf<CInstViewScale>},
    {84, 0, &CreateInstOf<CInstViewSection>},
    {12, 0, &CreateInstOf<CInstViewResize>},
    {403, 0, &CreateInstOf<CInstColour>},
    {171, 0, &CreateInstOf<CInstColourDialog>},
    {223, 0, &CreateInstOf<CInstColourToInt>},
    {64, 0, &CreateInstOf<CInstIntToColour>},
    {1002, 0, &CreateInstOf<CInstColourToHSV>},
    {1003, 0, &CreateInstOf<CInstHSVToColour>},
    {373, 0, &CreateInstOf<CInstColourMatrix>},
    {374, 0, &CreateInstOf<CInstColourMatrixSet>},
    {105, 0, &CreateInstOf<CInstBitmapFile>},
    {269, 0, &CreateInstOf<CInstBitmapArray>},
    {280, 0, &CreateInstOf<CInstBitmapArray2>},
    {270, 0, &CreateInstOf<CInstBitmapGetAt>},
    {282, 0, &CreateInstOf<CInstBitmapCreate>},
    {278, 0, &CreateInstOf<CInstBitmapToView>},
    {275, 0, &CreateInstOf<CInstBitmapResize>},
    {281, 0, &CreateInstOf<CInstBitmapSH>},
    {274, 0, &CreateInstOf<CInstBitmapSave>},
    {226, 0, &CreateInstOf<CInstBitmapSize>},
    {375, 0, &CreateInstOf<CInstGetPixel>},
    {18, 0, &CreateInstOf<CInstMsgBox>},
    {16, 0, &CreateInstOf<CInstModuleGuiSupersed>},
    {400, 0, &CreateInstOf<CInstModuleGuiSupersed>},
};

}  // namespace

// The table has internal linkage, so other code reaches it through this function. The span refers
// to the array itself and copies no row; as the array is a constant with static storage, the view
// stays valid until the process ends and its rows can't be changed through it. Being constexpr,
// the table is complete before any code runs, so a call made while other static objects are being
// set up also finds every row.
std::span<const InstClassEntry> GetGuiClasses()
{
    // The conversion takes the length from the array's type, so adding or removing a row changes
    // the span's size with no count to keep in step. The rows are not sorted by id (218 and 219
    // come before 53 and 98), so a lookup can't use a binary search on them.
    return kGuiClasses;
}
