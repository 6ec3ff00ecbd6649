#include "components/x86/video/CInstVideoDelay.h"

#include "components/x86/vision/OpenCvLibrary.h"

#include <algorithm>

CInstVideoDelayBase::~CInstVideoDelayBase()
{
    DropQueue();
}

int CInstVideoDelayBase::BoundedDelay(int wanted, uint64_t frameBytes)
{
    const uint64_t fitting = std::max<uint64_t>(kMaxQueuedBytes / std::max<uint64_t>(frameBytes, 1), 1);
    return int(std::min<uint64_t>(uint64_t(wanted), fitting));
}

void CInstVideoDelayBase::DropQueue()
{
    for (cv::Mat* frame : m_queue)
        m_queueOwner->deleteMat(frame);
    m_queue.clear();
    m_queueOwner = nullptr;
}

void CInstVideoDelayBase::ProcessImage(cv::Mat* in, cv::Mat* out)
{
    const OpenCvModuleApi* api = OpenCv();
    const int wanted = PullInt(NextTriggerId(), 1);
    if (wanted <= 0) {
        api->share(out, in);
        return;
    }
    // Frames made by a table loaded since belong to that one alone.
    if (m_queueOwner != api)
        DropQueue();
    OpenCvMatView view;
    api->describe(in, &view);
    const int delay = BoundedDelay(wanted, uint64_t(view.rows) * uint64_t(view.cols) * uint64_t(view.channels));
    // The oldest go before the copy is made, so the queue never holds more than the bound.
    while (!m_queue.empty() && int(m_queue.size()) >= delay) {
        api->deleteMat(m_queue.front());
        m_queue.pop_front();
    }
    cv::Mat* copy = api->newMat();
    if (const OpenCvError error = api->copy(in, copy)) {
        api->deleteMat(copy);
        ReportOpenCVError(error);
        return;
    }
    m_queue.push_back(copy);
    m_queueOwner = api;
    api->share(out, m_queue.front());
}
