/*
 * Runs a classifier cascade over the input image and keeps the count and the first area for the
 * pull methods. A trigger detects at once where a step may run, or else sets a flag that
 * RunUiRequest takes up. The cascade is loaded by the first step that can and lives until the
 * destructor.
 */
#include "components/x86/vision/CInstHaarFace.h"

#include "components/x86/vision/OpenCvLibrary.h"

namespace {

// The detector flags of the inputs: Canny pruning, the biggest object, rough search.
constexpr int kCannyPruning = 1;
// The flags are separate bits and combine by or: all three together make 1 + 4 + 8 = 13.
constexpr int kBiggestObject = 4;
constexpr int kRoughSearch = 8;

} // namespace

CInstHaarFaceBase::~CInstHaarFaceBase()
{
    m_request.SetActive(false);
    if (m_cascade)
        m_cascadeOwner->deleteCascade(m_cascade);
}

void CInstHaarFaceBase::OnRemove()
{
    m_request.SetActive(false);
    CInstOpenCVBase::OnRemove();
}

void CInstHaarFaceBase::OnReinsert()
{
    m_request.SetActive(true);
    CInstOpenCVBase::OnReinsert();
}

void CInstHaarFaceBase::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0)
        return;
    if (MayStepHere()) {
        Detect();
    } else {
        m_pending.store(true, std::memory_order_relaxed);
        m_request.Ask();
    }
}

void CInstHaarFaceBase::RunUiRequest()
{
    // Taking the flag before detecting lets a trigger that arrives meanwhile ask for another step.
    if (m_pending.exchange(false, std::memory_order_relaxed))
        Detect();
}

void CInstHaarFaceBase::Detect()
{
    if (!CheckOpenCVDlls(true, true) || !GetSynth())
        return;
    const OpenCvModuleApi* api = OpenCv();
    const CallId id = NextTriggerId();
    InputImage input = GetInputMat(id, 0);
    // Without an image nothing fires, and the previous count and area stay readable.
    if (!input)
        return;
    const CString path = PullString(id, 1);
    const int minSize = PullInt(id, 2);
    int flags = 0;
    flags |= PullBool(id, 3) ? kCannyPruning : 0;
    const bool biggestOnly = PullBool(id, 4);
    flags |= biggestOnly ? kBiggestObject : 0;
    flags |= PullBool(id, 5) ? kRoughSearch : 0;
    if (!m_cascade) {
        m_cascade = api->loadCascade(path.GetString());
        // The owner is set only along with a cascade; a failed load leaves both null, which makes
        // the next step load again.
        m_cascadeOwner = m_cascade ? api : nullptr;
    }
    // Zero unless detection succeeds. Without a cascade the outputs still fire, with count 0 and
    // no area; after a library error they don't fire.
    m_count = 0;
    if (m_cascade) {
        OpenCvDetection found;
        if (const OpenCvError error = api->detectObjects(m_cascade, input.Mat(), minSize, biggestOnly, flags, &found)) {
            ReportOpenCVError(error);
            return;
        }
        m_count = found.count;
        if (m_count > 0)
            m_area = Gdiplus::RectF(float(found.x), float(found.y), float(found.width), float(found.height));
    }
    Send(id, 0);
    Send(id, 1);
}

Gdiplus::RectF* CInstHaarFaceBase::R2L_GetArea(CallId, int16_t)
{
    return m_count > 0 ? &m_area : nullptr;
}

int CInstHaarFaceBase::R2L_GetInt(CallId, int16_t output)
{
    return output == 1 ? m_count : 0;
}
