#pragma once
// Keys pressed and released in the schematic window reach the schematic through these
// components while their listen input is true.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/IKeyListener.h"

class IEngineServices;

// Listens while input 0 is true; each key message fires outputs 0 (key code), 1 (repeat
// count) and 2 (flags) with one call id.
class CInstKeyListenerBase : public CInst, public IKeyListener {
public:
    enum class KeyList { down, up };

    ~CInstKeyListenerBase() override;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    int32_t R2L_GetInt(CallId id, int16_t output) override;
    void OnKeyEvent(unsigned key, unsigned repeat, unsigned flags) override;

protected:
    CInstKeyListenerBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                         KeyList list);
    void Join(IEngineServices& engine);
    void Leave(IEngineServices& engine);

private:
    void FollowListenInput();

    KeyList m_list;
    bool m_listening = false;
    int32_t m_key = 0;
    int32_t m_repeat = 0;
    int32_t m_flags = 0;
};

class CInstKeyDown final : public CInstKeyListenerBase {
public:
    CInstKeyDown(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstKeyListenerBase(typeId, synth, parent, x, y, KeyList::down)
    {
    }
};

class CInstKeyUp final : public CInstKeyListenerBase {
public:
    CInstKeyUp(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstKeyListenerBase(typeId, synth, parent, x, y, KeyList::up)
    {
    }
};
