/*
 * Opens frame sources and hands them out as CameraCapture objects that own the module's capture.
 * OpenCameraCapture uses the replacement opener if one is set and the module's table otherwise,
 * while OpenCaptureFile goes straight to the table. Through the table, a module that is not loaded
 * and a source that does not open both come back as null.
 */
#include "components/x86/vision/CameraCapture.h"

#include "components/x86/vision/OpenCvLibrary.h"

#include <mutex>

namespace {

// A capture inside the module, released through the table that made it.
class ModuleCapture final : public CameraCapture {
public:
    ModuleCapture(const OpenCvModuleApi* api, OpenCvCapture* capture) : m_api(api), m_capture(capture) {}
    ~ModuleCapture() override { m_api->deleteCapture(m_capture); }
    ModuleCapture(const ModuleCapture&) = delete;
    ModuleCapture& operator=(const ModuleCapture&) = delete;

    void SetProperty(int property, double value) override { m_api->setCaptureProperty(m_capture, property, value); }
    bool Read(cv::Mat* frame) override
    {
        // Starts false, so a failing call that leaves it untouched is reported and then looks to
        // the caller like a missing frame.
        bool got = false;
        if (const OpenCvError error = m_api->readFrame(m_capture, frame, &got))
            ReportOpenCVError(error);
        return got;
    }

private:
    const OpenCvModuleApi* m_api;
    OpenCvCapture* m_capture;
};

std::unique_ptr<CameraCapture> Wrapped(const OpenCvModuleApi* api, OpenCvCapture* capture)
{
    if (!capture)
        return nullptr;
    return std::make_unique<ModuleCapture>(api, capture);
}

struct OpenerState {
    std::mutex lock;
    CameraOpener opener;
};

OpenerState& Opener()
{
    static auto* const state = new OpenerState;
    return *state;
}

} // namespace

std::unique_ptr<CameraCapture> OpenCameraCapture(int index)
{
    // Copied under the lock but called outside it, so a slow opener does not block
    // SetCameraOpenerForTests, and an opener that calls it does not deadlock.
    CameraOpener opener;
    {
        std::lock_guard lock(Opener().lock);
        opener = Opener().opener;
    }
    if (opener)
        return opener(index);
    const OpenCvModuleApi* api = OpenCv();
    return api ? Wrapped(api, api->openCamera(index)) : nullptr;
}

void SetCameraOpenerForTests(CameraOpener opener)
{
    std::lock_guard lock(Opener().lock);
    Opener().opener = std::move(opener);
}

std::unique_ptr<CameraCapture> OpenCaptureFile(const char* path)
{
    const OpenCvModuleApi* api = OpenCv();
    return api ? Wrapped(api, api->openCaptureFile(path)) : nullptr;
}
