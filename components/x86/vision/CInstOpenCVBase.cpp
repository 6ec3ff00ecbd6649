/*
 * Gives the image components their input images and values. GetInputMat first asks the linked
 * component for its matrix, which costs no copy, and falls back to converting a bitmap. The pull
 * helpers and Send accept a missing connector, so steps needn't check for one.
 */
#include "components/x86/vision/CInstOpenCVBase.h"

#include "components/x86/vision/OpenCvLibrary.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Image.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_convertedBitmaps{0};

} // namespace

InputImage::~InputImage()
{
    // A borrowed matrix has no owner and a moved-from image no matrix; neither is deleted here.
    if (m_owner && m_mat)
        m_owner->deleteMat(m_mat);
}

InputImage CInstOpenCVBase::GetInputMat(CallId id, int16_t input)
{
    if (!CheckOpenCVDlls(true, true))
        return {};
    const OpenCvModuleApi* api = OpenCv();
    CConnectorIn* in = GetInputConnector(input);
    if (!in)
        return {};
    if (cv::Mat* mat = in->R2L_GetMat(id)) {
        OpenCvMatView view;
        api->describe(mat, &view);
        // The null owner marks the matrix as borrowed: it stays the upstream component's. An empty
        // matrix falls through to the bitmap.
        if (view.rows > 0 && view.cols > 0)
            return {mat, nullptr};
    }
    Gdiplus::Bitmap* bitmap = in->R2L_GetBitmap(id);
    if (!bitmap)
        return {};
    const int width = int(bitmap->GetWidth());
    const int height = int(bitmap->GetHeight());
    if (width <= 0 || height <= 0)
        return {};
    const Gdiplus::Rect rect(0, 0, width, height);
    Gdiplus::BitmapData data;
    // Asking for 24 bits makes GDI+ convert other formats, in blue, green, red byte order, which
    // is also the library's usual one.
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data) != Gdiplus::Ok)
        return {};
    g_convertedBitmaps.fetch_add(1, std::memory_order_relaxed);
    InputImage image(api->newMat(), api);
    // The rows are passed with their stride because they may be padded: 5 pixels take 15 bytes in
    // a row of 16.
    const OpenCvError error =
        api->copyRows(image.Mat(), height, width, 3, static_cast<const uint8_t*>(data.Scan0), data.Stride);
    // Unlocked before the error is looked at, so both ways out leave the bitmap unlocked. The
    // matrix has its own copy by then.
    bitmap->UnlockBits(&data);
    if (error) {
        ReportOpenCVError(error);
        return {};
    }
    return image;
}

uint64_t CInstOpenCVBase::ConvertedBitmapCount()
{
    return g_convertedBitmaps.load(std::memory_order_relaxed);
}

bool CInstOpenCVBase::MayStepHere()
{
    return CurrentThreadActivity() == ThreadActivity::other;
}

// The leading colons of the call pick the global function; without them this method would call
// itself without end.
void CInstOpenCVBase::ReportOpenCVError(const char* message)
{
    ::ReportOpenCVError(message);
}

int CInstOpenCVBase::PullInt(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetInt(id) : 0;
}

float CInstOpenCVBase::PullFloat(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

bool CInstOpenCVBase::PullBool(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in && in->R2L_GetBoolean(id);
}

CString CInstOpenCVBase::PullString(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetString(id) : CString();
}

// The array isn't copied and may be null, so callers check the pointer and the size before
// reading.
std::vector<float>* CInstOpenCVBase::PullFloats(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetFloatArray(id) : nullptr;
}

Gdiplus::RectF* CInstOpenCVBase::PullArea(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetArea(id) : nullptr;
}

bool CInstOpenCVBase::IsLinked(int16_t input)
{
    // A connector exists without a link too, so its link count must be asked.
    CConnectorIn* in = GetInputConnector(input);
    return in && in->GetLinkCount() > 0;
}

void CInstOpenCVBase::Send(CallId id, int16_t output)
{
    if (CConnectorOut* out = GetOutputConnector(output))
        out->L2R_TriggerId(id);
}
