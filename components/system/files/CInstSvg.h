#pragma once
// CInstSvg: an SVG drawing as a front-panel bitmap. Inputs (from 0): file name, width
// and height in pixels (the drawing's own size when unlinked), horizontal and vertical
// mode ("fit", "aspect", else centred), load. Outputs: image, loaded, file not found.
// The text (at most 1 MiB) is stored with the schematic; the bitmap is drawn when first
// asked for after a load or a change of size or mode.
#include "components/system/files/SvgImage.h"
#include "engine/protocol/CInst.h"

#include <memory>
#include <optional>
#include <string>

class CInstSvg : public CInst {
public:
    CInstSvg(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstSvg() override;

    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void LoadFile();
    std::unique_ptr<Gdiplus::Bitmap> Render(const SvgImage& image);
    // The linked input's value (1 when not finite or not above 1), else the drawing's.
    float Side(int16_t input, float own);

    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::string m_text; // without its terminating zero
    std::optional<SvgImage> m_image;
};
