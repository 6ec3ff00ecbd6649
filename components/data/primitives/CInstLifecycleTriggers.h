#pragma once
// Triggers at moments in the life of a schematic: after it has been loaded, when the
// component has been attached by an editing action (a duplicated module), and when the
// host is about to close it. Each fires its Trigger output with a fresh call id.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/IAboutToCloseListener.h"

class CInstAfterLoad : public CInst, public IAfterLoadListener {
public:
    CInstAfterLoad(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstAfterLoad() override;
    void OnRemove() override;
    void OnReinsert() override;
    bool WantsValueOnLink(int16_t) override { return false; }
    void OnAfterLoad() override;
};

// Not announced as a new component, so a plain load never attaches it; editing does.
class CInstAfterDuplicate : public CInst {
public:
    using CInst::CInst;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t) override { return false; }
};

// Reads its Boolean input when the close is announced and answers it as the close flag
// until a trigger at input 1 clears it.
class CInstAboutToClose : public CInst, public IAboutToCloseListener {
public:
    CInstAboutToClose(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstAboutToClose() override;
    void OnRemove() override;
    void OnReinsert() override;
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAboutToClose() override;
    bool GetCloseFlag() override { return m_closeFlag != 0; }

private:
    uint8_t m_closeFlag = 0;
};
