#pragma once
// The toolbox rows' two icons: the favourite star and the tag label. The base colour is
// the outline; each has a fill that is left out while its alpha is 0.
#include "components/gui/draw/CGOConnectorIcons.h"

// A five-pointed star: the outer points at the top centre, both sides an eighth of the
// height above the middle and the bottom at 0.65 of the width; the inner points where the
// lines joining them cross.
class CGOFavouriteIcon : public CGOFilledIcon {
public:
    using CGOFilledIcon::CGOFilledIcon;
    int GetTypeId() const override { return 37; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

// A luggage label pointing up and right, with a round hole near its bottom-left corner.
class CGOTagIcon : public CGOFilledIcon {
public:
    using CGOFilledIcon::CGOFilledIcon;
    int GetTypeId() const override { return 69; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};
