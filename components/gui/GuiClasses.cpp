#include "components/gui/GuiClasses.h"

#include "components/gui/CInstAllEdit.h"
#include "components/gui/CInstDrawBitmap.h"
#include "components/gui/CInstDrawInvalidate.h"
#include "components/gui/CInstDrawText.h"
#include "components/gui/CInstFocusMode.h"
#include "components/gui/CInstFullScreen.h"
#include "components/gui/CInstVSTEditorOpen.h"
#include "components/gui/CInstViewShapes.h"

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
};

}  // namespace

std::span<const InstClassEntry> GetGuiClasses()
{
    return kGuiClasses;
}
