/*
 * Small steps that carry values between a bitmap component and its connectors, and images to and
 * from an archive. Pulls ask the input connector with the caller's call id, and a connector that
 * isn't there gives the empty value, so callers need no check of their own. SaveImage and
 * LoadImage are a pair and must keep the same record layout.
 */
#include "components/gui/bitmap/BitmapSteps.h"

#include "components/gui/draw/ImageEncoders.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <vector>

namespace bitmap_steps {

Gdiplus::Bitmap* PullBitmap(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetBitmap(id) : nullptr;
}

BitmapArray* PullBitmapArray(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetBitmapArray(id) : nullptr;
}

CString PullString(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetString(id) : CString();
}

int PullInt(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetInt(id) : 0;
}

float PullFloat(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

bool IsLinked(CInst& component, int16_t input)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in && in->GetLinkCount() > 0;
}

void Fire(CInst& component, int16_t output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(output))
        out->L2R_TriggerId(id);
}

void FireFresh(CInst& component, int16_t output)
{
    // The id comes from the component whose output fires, so the call counts as a new one and not
    // as part of the call being handled.
    Fire(component, output, component.NextTriggerId());
}

void SaveImage(CArchive& ar, const Gdiplus::Bitmap* image, const CString& format)
{
    // A failed image is stored as length 0 and so comes back from LoadImage as null, not as a
    // failed image.
    const std::vector<BYTE> bytes = HasImage(image) ? EncodeImage(*image, format) : std::vector<BYTE>();
    ar << UINT(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), UINT(bytes.size()));
}

std::unique_ptr<Gdiplus::Bitmap> LoadImage(CArchive& ar)
{
    UINT length = 0;
    ar >> length;
    if (length == 0)
        return nullptr;
    ar.CheckCountFits(length, 1);
    std::vector<BYTE> bytes(length);
    // A short read throws, so a cut-off record is not decoded as an image.
    if (ar.Read(bytes.data(), length) != length)
        throw CArchiveException(CArchiveException::endOfFile);
    return DecodeImage(bytes.data(), bytes.size());
}

} // namespace bitmap_steps
