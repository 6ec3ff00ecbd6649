#pragma once
// A component told of the key messages of the schematic window, through the engine's
// key-down or key-up list (IEngineServices::AddKeyDownListener and its kin).
class IKeyListener {
public:
    virtual ~IKeyListener() = default;
    // The message's virtual-key code, repeat count and flags as the window received them.
    virtual void OnKeyEvent(unsigned key, unsigned repeat, unsigned flags) = 0;
};
