/*
 * Shows the upstream matrix in a named window and hands the same pixels on. A trigger outside
 * audio and scheduler work goes straight to Show; otherwise its id is stored and RunUiRequest
 * calls Show later. Show converts the picture, shares the matrix, updates the window and fires the
 * output, in this order.
 */
#include "components/x86/vision/CInstImShow.h"

#include "components/x86/vision/ImageWindow.h"
#include "components/x86/vision/OpenCvLibrary.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <vector>

CInstImShowBase::~CInstImShowBase()
{
    m_request.SetActive(false);
    // A matrix must be deleted by the table that made it, which was stored beside it.
    if (m_mat)
        m_matOwner->deleteMat(m_mat);
}

void CInstImShowBase::OnRemove()
{
    m_request.SetActive(false);
    CInst::OnRemove();
}

void CInstImShowBase::OnReinsert()
{
    m_request.SetActive(true);
    CInst::OnReinsert();
}

void CInstImShowBase::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    if (CurrentThreadActivity() == ThreadActivity::other) {
        Show(id);
        return;
    }
    // Nothing is converted or shown inside an audio block.
    m_pendingId.store(id, std::memory_order_relaxed);
    // The id is stored before asking, so the request finds it. A newer trigger overwrites an older
    // one, and the window shows the image current when the request runs.
    m_request.Ask();
}

void CInstImShowBase::RunUiRequest()
{
    Show(m_pendingId.load(std::memory_order_relaxed));
}

void CInstImShowBase::Show(CallId id)
{
    CConnectorIn* in = GetInputConnector(0);
    cv::Mat* upstream = in ? in->R2L_GetMat(id) : nullptr;
    CConnectorIn* nameInput = GetInputConnector(1);
    const CString name = nameInput ? nameInput->R2L_GetString(id) : CString();
    if (!m_mat && GetSynth() && CheckOpenCVDlls(true, true)) {
        m_matOwner = OpenCv();
        // Made once and kept; later steps only point it at other pixels.
        m_mat = m_matOwner->newMat();
    }
    if (!upstream || !m_mat)
        return;
    OpenCvMatView view;
    m_matOwner->describe(upstream, &view);
    if (view.rows <= 0 || view.cols <= 0)
        return;
    // Both factors are widened first, so the product isn't computed in int and can't overflow
    // there.
    std::vector<uint32_t> picture(size_t(view.rows) * size_t(view.cols));
    // Converted before sharing, so a failed conversion leaves the earlier matrix and window as
    // they were.
    if (const OpenCvError error = m_matOwner->toArgb(upstream, picture.data(), view.cols)) {
        ReportOpenCVError(error);
        return;
    }
    m_matOwner->share(m_mat, upstream);
    m_shown = true;
    ImageWindows::Get().Show(name, std::move(picture), view.cols, view.rows);
    // Fired last, so a component that reads the matrix in answer gets the new one.
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(id);
}

cv::Mat* CInstImShowBase::R2L_GetMat(CallId, int16_t)
{
    // Null until the first image is shown, so readers don't receive the still empty matrix.
    return m_shown ? m_mat : nullptr;
}
