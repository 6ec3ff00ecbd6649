#pragma once
// What every image component shares: the OpenCV check before any library call, an input
// image fetched as the upstream image component's own matrix (linked directly in one
// module) or converted from a bitmap, and the report of a library error.
//
// A step never runs on the audio or the scheduler's thread: a trigger arriving there is
// handed to our UI thread (RunStepOnUiThread), where painting reads the results too.
#include "engine/protocol/CInst.h"

#include <cstdint>

struct OpenCvModuleApi;
#include <vector>

// An input's image for one step: borrowed from the upstream component, or made from its
// bitmap for this step alone and released with this.
class InputImage {
public:
    InputImage() = default;
    // An owned matrix is deleted through the table that made it.
    InputImage(cv::Mat* mat, const OpenCvModuleApi* owner) : m_mat(mat), m_owner(owner) {}
    ~InputImage();
    InputImage(InputImage&& other) noexcept : m_mat(other.m_mat), m_owner(other.m_owner) { other.m_mat = nullptr; }
    InputImage& operator=(InputImage&&) = delete;
    InputImage(const InputImage&) = delete;
    InputImage& operator=(const InputImage&) = delete;

    cv::Mat* Mat() const { return m_mat; }
    bool Owned() const { return m_owner != nullptr; }
    explicit operator bool() const { return m_mat != nullptr; }

private:
    cv::Mat* m_mat = nullptr;
    const OpenCvModuleApi* m_owner = nullptr;
};

class CInstOpenCVBase : public CInst {
public:
    using CInst::CInst;

    // The OpenCV libraries' bit of the export-time driver notice.
    int GetRequiredLibraryMask() override { return 1; }

    // The image at an input: an empty one without a link, a bitmap, or lockable pixels.
    InputImage GetInputMat(CallId id, int16_t input);

    // For tests: how many bitmaps GetInputMat has converted in the process.
    static uint64_t ConvertedBitmapCount();

protected:
    // An input's value; neutral without the input.
    int PullInt(CallId id, int16_t input);
    float PullFloat(CallId id, int16_t input);
    bool PullBool(CallId id, int16_t input);
    CString PullString(CallId id, int16_t input);
    std::vector<float>* PullFloats(CallId id, int16_t input);
    Gdiplus::RectF* PullArea(CallId id, int16_t input);
    bool IsLinked(int16_t input);
    void Send(CallId id, int16_t output);

    // True where a step may run now: not inside a host audio block or the scheduler's
    // timer path.
    static bool MayStepHere();
    // A library error that ended (part of) a step.
    static void ReportOpenCVError(const char* message);
};
