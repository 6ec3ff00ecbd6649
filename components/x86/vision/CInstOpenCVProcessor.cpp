/*
 * Runs an image component's step and keeps the result as a matrix and as a bitmap for painting.
 * StepAndSend updates and fires output 0, or leaves the id for RunUiRequest when the thread may
 * not step. UpdateImage fetches the input, prepares the result matrix, lets the derived class's
 * ProcessImage fill it and then refreshes the bitmap. The bitmap may point into the matrix's
 * pixels, so the two must be replaced and released in step.
 */
#include "components/x86/vision/CInstOpenCVProcessor.h"

#include "components/x86/vision/OpenCvLibrary.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Image.h"

#include <array>

namespace {

// A one-channel result shows its values as grey levels.
const std::array<Gdiplus::ARGB, 256>& GreyPalette()
{
    static const std::array<Gdiplus::ARGB, 256> palette = [] {
        std::array<Gdiplus::ARGB, 256> p{};
        // Opaque, with the index in all three colours: 128 gives 0xFF808080.
        for (uint32_t i = 0; i < 256; ++i)
            p[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
        return p;
    }();
    return palette;
}

} // namespace

CInstOpenCVProcessor::~CInstOpenCVProcessor()
{
    m_request.SetActive(false);
    DropOutput();
}

// With one byte per channel, the bits per pixel match the matrix: 8, 16, 24 or 32.
int CInstOpenCVProcessor::PixelFormatForChannels(int channels)
{
    switch (channels) {
    case 1:
        return Gdiplus::PixelFormat8bppIndexed;
    case 2:
        return Gdiplus::PixelFormat16bppRGB555;
    case 3:
        return Gdiplus::PixelFormat24bppRGB;
    default:
        return Gdiplus::PixelFormat32bppRGB;
    }
}

void CInstOpenCVProcessor::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0)
        StepAndSend(id);
}

void CInstOpenCVProcessor::StepAndSend(CallId id)
{
    if (!MayStepHere()) {
        // Only the latest id is kept: triggers arriving before the request runs share one step.
        m_pendingId.store(id, std::memory_order_relaxed);
        m_request.Ask();
        return;
    }
    UpdateImage(id);
    // Fires even when no image came in, so linked components learn that the result is gone.
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}

void CInstOpenCVProcessor::RunUiRequest()
{
    StepAndSend(m_pendingId.load(std::memory_order_relaxed));
}

Gdiplus::Bitmap* CInstOpenCVProcessor::R2L_GetBitmap(CallId id, int16_t)
{
    // A pull computes only while there is no result yet; after that the stored one is returned and
    // a trigger is what renews it.
    if (!m_outMat && CanUpdateOnRequest() && MayStepHere())
        UpdateImage(id);
    return m_outBitmap.get();
}

cv::Mat* CInstOpenCVProcessor::R2L_GetMat(CallId id, int16_t)
{
    if (!m_outMat && CanUpdateOnRequest() && MayStepHere())
        UpdateImage(id);
    return m_outMat;
}

void CInstOpenCVProcessor::OnRemove()
{
    m_request.SetActive(false);
    CInstOpenCVBase::OnRemove();
}

void CInstOpenCVProcessor::OnReinsert()
{
    m_request.SetActive(true);
    CInstOpenCVBase::OnReinsert();
}

void CInstOpenCVProcessor::ProcessImage(cv::Mat*, cv::Mat*) {}

void CInstOpenCVProcessor::UpdateImage(CallId id)
{
    if (!CheckOpenCVDlls(true, true))
        return;
    const OpenCvModuleApi* api = OpenCv();
    InputImage input = GetInputMat(id, 0);
    if (!input) {
        // Without an input image the old result goes too, so pulls don't return an outdated
        // picture.
        DropOutput();
        return;
    }
    OpenCvMatView in;
    api->describe(input.Mat(), &in);
    if (m_outMat) {
        // A result of another size than the new image is made anew, so nothing drawn into
        // it directly keeps a size the image no longer has.
        OpenCvMatView out;
        api->describe(m_outMat, &out);
        // The result may have another channel count than the input; only rows and columns decide.
        if (out.rows != in.rows || out.cols != in.cols)
            DropOutput();
    }
    if (!m_outMat && GetSynth()) {
        m_outMat = api->newMat();
        m_outOwner = api;
        // Four channels are just the starting shape: ProcessImage may leave another, such as the
        // one channel of the edges, and UpdateOutputBitmap reads the shape afresh.
        if (const OpenCvError error = api->create(m_outMat, in.rows, in.cols, 4))
            ReportOpenCVError(error);
    }
    if (m_outMat)
        ProcessImage(input.Mat(), m_outMat);
    UpdateOutputBitmap();
}

void CInstOpenCVProcessor::DropOutput()
{
    // The bitmap goes first, because it may be drawing from the matrix's memory, which deleteMat
    // can free.
    m_outBitmap.reset();
    if (m_outMat)
        m_outOwner->deleteMat(m_outMat);
    m_outMat = nullptr;
    m_outOwner = nullptr;
}

void CInstOpenCVProcessor::UpdateOutputBitmap()
{
    const OpenCvModuleApi* api = m_outOwner;
    OpenCvMatView view;
    if (m_outMat)
        api->describe(m_outMat, &view);
    if (view.rows <= 0 || view.cols <= 0) {
        m_outBitmap.reset();
        return;
    }
    const Gdiplus::PixelFormat format = PixelFormatForChannels(view.channels);
    // Four-byte pixels in rows a multiple of four bytes apart are shown where they are.
    // The drawing library takes other formats only in rows of its own: those are copied
    // in, into the bitmap of the step before while the shape stays.
    if (view.channels == 4 && view.step % 4 == 0) {
        // This constructor copies nothing and keeps the pointer. It is made anew at every step,
        // because ProcessImage may have moved the pixels.
        m_outBitmap = std::make_unique<Gdiplus::Bitmap>(view.cols, view.rows, INT(view.step), format, view.data);
        m_bitmapHasOwnRows = false;
        return;
    }
    // A bitmap wrapped around matrix pixels must not be reused: writing to it would go into that
    // memory, not into rows of its own.
    const bool reuse = m_outBitmap && m_bitmapHasOwnRows && int(m_outBitmap->GetWidth()) == view.cols &&
                       int(m_outBitmap->GetHeight()) == view.rows && m_outBitmap->GetPixelFormat() == format;
    if (!reuse) {
        m_outBitmap = std::make_unique<Gdiplus::Bitmap>(view.cols, view.rows, format);
        m_bitmapHasOwnRows = true;
        // Set when the bitmap is made; a reused one still has it. Without it the indexes would
        // show in the default palette's colours.
        if (view.channels == 1)
            m_outBitmap->SetPalette(Gdiplus::PaletteFlagsGrayScale, GreyPalette());
    }
    Gdiplus::BitmapData data;
    if (m_outBitmap->LockBits(nullptr, Gdiplus::ImageLockModeWrite, format, &data) != Gdiplus::Ok) {
        // Dropped so that the picture of an earlier step isn't shown as the new result.
        m_outBitmap.reset();
        return;
    }
    // The bitmap's stride is passed because its rows are padded to four bytes: 5 one-byte pixels
    // lie in a row of 8.
    api->copyOut(m_outMat, static_cast<uint8_t*>(data.Scan0), data.Stride);
    m_outBitmap->UnlockBits(&data);
}
