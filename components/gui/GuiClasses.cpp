#include "components/gui/GuiClasses.h"

#include "catalogue/ComponentFactory.h"
#include "components/gui/CInstDrawBitmap.h"
#include "components/gui/CInstDrawText.h"
#include "components/gui/CInstViewShapes.h"

#include <array>

namespace {

const std::array<InstClassEntry, 13> kGuiClasses = {{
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
}};

}  // namespace

void RegisterGuiClasses(InstClassRegistrar registerClass)
{
    for (const InstClassEntry& entry : kGuiClasses)
        registerClass(entry.className, entry.create);
}
