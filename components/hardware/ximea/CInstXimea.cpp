/*
 * Opens a camera through a library bound at run time, grabs single images on request and hands out
 * the latest as a bitmap. Two things are shared between calls: the camera handle, guarded by
 * m_cameraLock, and the current frame, an atomic pointer that readers load without the lock.
 * Methods ending in Locked expect the caller to hold that lock. Triggers open, close, grab or send
 * one parameter; opening sends every linked parameter.
 */
#include "components/hardware/ximea/CInstXimea.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/UiThread.h"

#include <algorithm>

namespace {

enum Input { inIndex = 0, inOpen = 1, inClose = 2, inGrab = 3, inFormat = 6 };

constexpr int kXimeaDriverMask = 0x20;

// How an input's value reaches the camera: rate reads an integer but sends a float, real reads and
// sends a float, and the others send an integer.
enum class Conversion { integer, format, rate, real, downsampling };

struct Parameter {
    int input;
    const char* name;
    Conversion conversion;
};

// An open sends the parameters in this order.
constexpr Parameter kParameters[] = {
    {4, "width", Conversion::integer},
    {5, "height", Conversion::integer},
    {6, "imgdataformat", Conversion::format},
    {7, "framerate", Conversion::rate},
    {8, "exposure", Conversion::integer},
    {9, "gain", Conversion::real},
    {10, "downsampling", Conversion::downsampling},
};

// The camera takes 1, 2 or 4.
int Downsampling(int value)
{
    // Rounds down to a value the camera takes: 0 gives 1, 3 gives 2, and 9 gives 4.
    if (value <= 1)
        return 1;
    return value < 4 ? 2 : 4;
}

void Send(const M3Api& api, M3Api::Handle camera, const Parameter& parameter, CConnectorIn& in, CallId id)
{
    if (parameter.conversion == Conversion::rate || parameter.conversion == Conversion::real) {
        float value = parameter.conversion == Conversion::rate ? float(in.R2L_GetInt(id)) : in.R2L_GetFloat(id);
        api.setParam(camera, parameter.name, &value, sizeof value, ximea::kTypeFloat);
        return;
    }
    int32_t value = in.R2L_GetInt(id);
    // A format outside the range from kMono8 to kRgb32 becomes the nearer end.
    if (parameter.conversion == Conversion::format)
        value = std::clamp(value, ximea::kMono8, ximea::kRgb32);
    else if (parameter.conversion == Conversion::downsampling)
        value = Downsampling(value);
    api.setParam(camera, parameter.name, &value, sizeof value, ximea::kTypeInteger);
}

} // namespace

CInstXimea::CInstXimea(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

CInstXimea::~CInstXimea()
{
    // Receivers are not asked to pull again: they may be going with this component.
    ReplaceFrame(nullptr);
    std::lock_guard lock(m_cameraLock);
    CloseLocked();
}

CString CInstXimea::GetTypeName() { return LoadStringResource(26325); }
CString CInstXimea::GetTypeDescription() { return LoadStringResource(26324); }

bool CInstXimea::WantsValueOnLink(int16_t input)
{
    // Holds for the parameter inputs, 4 and up; index, open, close and grab do not ask for a
    // value.
    return input > inGrab;
}

int CInstXimea::GetRequiredLibraryMask()
{
    return kXimeaDriverMask;
}

Gdiplus::Bitmap* CInstXimea::R2L_GetBitmap(CallId, int16_t)
{
    // The bitmap still belongs to the frame. The acquire load pairs with the exchange in
    // ReplaceFrame, so a frame seen here is fully built.
    const CXimeaFrame* frame = m_frame.load(std::memory_order_acquire);
    return frame ? frame->GetBitmap() : nullptr;
}

bool CInstXimea::IsOpen() const
{
    std::lock_guard lock(m_cameraLock);
    return m_camera != nullptr;
}

void CInstXimea::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inOpen || input == inClose) {
        // Without the library an open does nothing at all.
        if (input == inOpen && !CheckXimeaDll(true, true))
            return;
        // The image is dropped and announced before the lock is taken, so receivers pull an empty
        // image while no lock is held here.
        ReplaceFrame(nullptr);
        FireImage(NextTriggerId());
        std::lock_guard lock(m_cameraLock);
        if (input == inOpen)
            OpenLocked(id);
        else
            CloseLocked();
        return;
    }
    // The answer can be outdated as soon as the lock is released, so Grab and ApplyLocked check
    // the camera again under it.
    if (!IsOpen())
        return;
    if (input == inGrab) {
        Grab();
        // Fires even when the grab brought nothing; receivers then pull the previous frame again.
        FireImage(id);
    } else if (input == inFormat) {
        // The format applies only to a camera opened with it: open again.
        L2R_TriggerId(id, inOpen);
    } else {
        // A new index on input 0 matches no parameter, so nothing is sent and it counts from the
        // next open.
        std::lock_guard lock(m_cameraLock);
        ApplyLocked(id, input, false);
    }
}

void CInstXimea::Grab()
{
    std::unique_ptr<CXimeaFrame> frame;
    {
        std::lock_guard lock(m_cameraLock);
        if (!m_camera || !CheckXimeaDll(true, true) || !BoundLocked())
            return;
        // Zeroed first, so a call that delivers no image leaves the buffer null and the old frame
        // stays.
        ximea::Image image{};
        image.size = sizeof image;
        m_api->getImage(m_camera, kGrabTimeoutMs, &image);
        if (!image.buffer)
            return;
        // Copied while the lock still keeps the camera from being closed; the swap below needs no
        // lock.
        frame = CXimeaFrame::CopyOf(image);
    }
    if (frame)
        ReplaceFrame(std::move(frame));
}

bool CInstXimea::BoundLocked()
{
    // Bound on first need and kept; a failed binding is tried again at the next call.
    if (!m_api)
        m_api = BindM3Api();
    return m_api.has_value();
}

void CInstXimea::OpenLocked(CallId id)
{
    if (!CheckXimeaDll(true, true) || !BoundLocked())
        return;
    // m_camera holds one handle, so the old one is closed before openDevice overwrites it. If the
    // open then fails, the component is left closed.
    CloseLocked();
    CConnectorIn* index = GetInputConnector(inIndex);
    const int device = index ? index->R2L_GetInt(id) : 0;
    // A negative index names no camera; the library would read it as a huge one.
    if (device < 0 || m_api->openDevice(uint32_t(device), &m_camera) != ximea::kOk) {
        m_camera = nullptr;
        return;
    }
    // No parameter has input -1; the opening flag alone selects them all.
    ApplyLocked(id, -1, true);
}

void CInstXimea::CloseLocked()
{
    if (m_camera && m_api)
        m_api->closeDevice(m_camera);
    m_camera = nullptr;
}

void CInstXimea::ApplyLocked(CallId id, int input, bool opening)
{
    if (!m_camera || !m_api)
        return;
    for (const Parameter& parameter : kParameters) {
        // After opening, only the triggered input is sent, and never the format, which
        // L2R_TriggerId handles by opening again.
        const bool asked = opening || (parameter.input == input && parameter.input != inFormat);
        CConnectorIn* in = GetInputConnector(int16_t(parameter.input));
        // An unlinked input sends nothing, so the camera keeps its own setting.
        if (asked && in && in->GetLinkCount() > 0)
            Send(*m_api, m_camera, parameter, *in, id);
    }
}

void CInstXimea::ReplaceFrame(std::unique_ptr<CXimeaFrame> frame)
{
    // The exchange hands each old frame to exactly one caller, so none is deleted twice.
    CXimeaFrame* old = m_frame.exchange(frame.release(), std::memory_order_acq_rel);
    if (!old)
        return;
    // Paints run on the UI thread; one under way may still draw the old bitmap.
    std::shared_ptr<CXimeaFrame> retired(old);
    // The shared pointer keeps the lambda copyable. The posted reference lasts until the UI thread
    // reaches it, after any paint under way.
    PostToUiThread([retired]() mutable { retired.reset(); });
}

void CInstXimea::FireImage(CallId id)
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}
