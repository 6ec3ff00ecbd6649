#pragma once
// The per-engine registry, as far as the engine core uses it: the trigger-limit mode
// and the loading flag.

class CEngineRegistry {
public:
    // Applies the mode of the setting "Trigger Limit".
    CEngineRegistry();

    // Stores the mode and sets the process-wide trigger limits: mode 1 gives the
    // limit 1000 and the margin 10, any other mode 20 and 1.
    void SetTriggerLimitMode(int mode);
    int GetTriggerLimitMode() const { return m_triggerLimitMode; }

    // Set while a schematic loads.
    bool m_loading = false;

private:
    int m_triggerLimitMode = 0;
};
