#pragma once
// What a new-voice event names as its voice manager: the component that created the
// voice and hears of its end (CInst::VoiceEnded). A voice component owns one and sends
// its address with every new voice.
class CInst;

struct VoiceManager {
    CInst* component = nullptr;
};
