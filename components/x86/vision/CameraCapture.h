#pragma once
// Where the camera component's frames come from: a capture of the OpenCV module, a camera
// by index. Opening goes through one opener, which tests replace (there is no camera in
// CI) with captures of files or of frames of their own.
#include "components/x86/vision/OpenCvModuleApi.h"

#include <functional>
#include <memory>

class CameraCapture {
public:
    virtual ~CameraCapture() = default;
    // A property by its stored number (3 frame width, 4 frame height, 16 convert to RGB).
    virtual void SetProperty(int property, double value) = 0;
    // Grabs the next frame and retrieves it into frame (over the capture's own pixels
    // where it keeps them); false when there is none.
    virtual bool Read(cv::Mat* frame) = 0;
};

// The capture of the camera of that index (-1: the first there is), null when none
// answers; the OpenCV check has answered true.
std::unique_ptr<CameraCapture> OpenCameraCapture(int index);

// For tests: the opener used from now on (empty: the module's cameras).
using CameraOpener = std::function<std::unique_ptr<CameraCapture>(int index)>;
void SetCameraOpenerForTests(CameraOpener opener);
// For tests: a capture of the module over a video file or numbered picture files
// ("frame%02d.png"); null when it does not open.
std::unique_ptr<CameraCapture> OpenCaptureFile(const char* path);
