#pragma once
// A component told when the schematic is about to close. Register and Unregister do
// nothing without an engine.
#include "engine/protocol/services/EngineServices.h"

class IAboutToCloseListener {
public:
    explicit IAboutToCloseListener(CSynth* synth) : m_pAboutToCloseSynth(EngineServicesOf(synth)) {}
    IAboutToCloseListener(const IAboutToCloseListener&) = delete;
    IAboutToCloseListener& operator=(const IAboutToCloseListener&) = delete;
    virtual ~IAboutToCloseListener() = default;

    virtual void OnAboutToClose() {}
    virtual bool GetCloseFlag() { return false; }

    void Register()
    {
        if (m_pAboutToCloseSynth)
            m_pAboutToCloseSynth->AddAboutToCloseListener(this);
    }
    void Unregister()
    {
        if (m_pAboutToCloseSynth)
            m_pAboutToCloseSynth->RemoveAboutToCloseListener(this);
    }

protected:
    IEngineServices* m_pAboutToCloseSynth;
};
