#pragma once
// Starting the drawing library. Nothing of it works before it is started; the
// plug-in starts it once for the process before any window exists and never shuts it
// down, because hosts may still draw through it while the process ends.
#include "platform/gdiplus/GdiplusEnums.h"

#include <cstdint>

namespace Gdiplus {

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// One start of the library, shut down again when the session ends.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    Status GetStatus() const { return m_status; }

private:
    uintptr_t m_token = 0;
    Status m_status;
};

// Starts the library the first time it is called (version 1, no debug callback, the
// background thread and external codecs not suppressed); every later call, from any
// thread, returns the first result.
Status StartGdiplusForProcess();

} // namespace Gdiplus
