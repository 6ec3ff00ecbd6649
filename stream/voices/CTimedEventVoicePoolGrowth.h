#pragma once
// Grows a voice source's pool of voice blocks on the window path, off the audio thread,
// once a burst of notes has nearly used it up. The voice source makes it ahead of time and
// the audio thread only posts it, so nothing is allocated there; a voice source destroyed
// meanwhile does nothing.
#include "engine/protocol/services/CTimedEventBase.h"

class CInstVoicesToPoly;

class CTimedEventVoicePoolGrowth : public CTimedEventBase {
public:
    explicit CTimedEventVoicePoolGrowth(CInstVoicesToPoly* voices);
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("VoicePoolGrowth"); }
    void Execute() override;
};
