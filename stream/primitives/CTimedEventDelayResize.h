#pragma once
// Carries out, on the window path and so off the audio thread, a delay line's length that
// needs larger voice-block rings; a line destroyed meanwhile does nothing.
#include "engine/protocol/services/CTimedEventBase.h"

class CInstStreamDelayLine;

class CTimedEventDelayResize : public CTimedEventBase {
public:
    explicit CTimedEventDelayResize(CInstStreamDelayLine* line);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("DelayResize"); }
    void Execute() override;
};
