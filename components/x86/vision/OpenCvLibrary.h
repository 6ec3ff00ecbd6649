#pragma once
// The OpenCV check and the error report that every image component shares. The check
// loads our OpenCV module (OpenCvModuleApi.h) from the image the deliverable carries, the
// first time any component asks; the module stays loaded for the process. Where it does
// not load (the OpenCV libraries are not installed), the check answers false and, asked to
// warn, shows the missing-library message once per process; the image components then stay
// silent. Any thread may ask; steps run on the UI thread (CInstOpenCVBase).
#include "components/x86/vision/OpenCvModuleApi.h"

#include <span>

// True when the module is loaded. warn: tell the user when not; once: only the first
// time in the process (the flag is shared by every image component).
bool CheckOpenCVDlls(bool warn, bool once);
// The module's table once CheckOpenCVDlls has answered true, else null.
const OpenCvModuleApi* OpenCv();

// The first error of the library in the process is shown ("OpenCV Error: " and its
// text); every later one only goes to the debug log.
void ReportOpenCVError(const char* message);

// For tests: the check loads this image in place of the carried one (an empty span: the
// carried one) and forgets what it loaded; the warned and reported flags are cleared.
void SetOpenCvModuleImageForTests(std::span<const unsigned char> image);
// The image the deliverable carries.
std::span<const unsigned char> CarriedOpenCvModuleImage();
