#pragma once
// Shows each image again a number of frames later (type 602). Inputs: 0 Bitmap image,
// 1 Int delay in frames. Output: 0 Bitmap delayed image.
// A delay n of at least 1 keeps copies of the last n images and shows the oldest (n = 1:
// a copy of the current one); a delay of 0 or less shows the input's own pixels and
// keeps the queue as it is. The queue advances only with images arriving at input 0.
//
// The queue is bounded by memory: a delay holding more than kMaxQueuedBytes of frames
// counts as the largest that fits (at least one frame), so a large delay on large images
// cannot exhaust the process.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class CInstVideoDelayBase : public CInstOpenCVProcessor {
public:
    using CInstOpenCVProcessor::CInstOpenCVProcessor;
    ~CInstVideoDelayBase() override;

    bool CanUpdateOnRequest() override { return false; }
    void ProcessImage(cv::Mat* in, cv::Mat* out) override;

    static constexpr uint64_t kMaxQueuedBytes = uint64_t(256) << 20;
    // The delay actually used for a wanted one on frames of that many bytes.
    static int BoundedDelay(int wanted, uint64_t frameBytes);

    // For tests: the frames queued.
    size_t QueuedFrames() const { return m_queue.size(); }

private:
    void DropQueue();

    std::deque<cv::Mat*> m_queue; // oldest first, each owned
    const OpenCvModuleApi* m_queueOwner = nullptr; // the table that made the queued frames
};

class CInstVideoDelay final : public CInstNamedComponent<CInstVideoDelayBase, 25874, 25873> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
