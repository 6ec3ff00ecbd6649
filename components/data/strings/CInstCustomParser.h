#pragma once
// The parse driver of the run-time grammars: fetches the root rule through its Rule output
// when attached and after every edit, and on a trigger runs it over the text of input 0,
// telling whether the whole text matched. Rebuilds and parses run under the engine lock, so
// a rebuild on the UI thread never frees nodes a parse on another thread is running.
#include "engine/protocol/CInst.h"

#include <atomic>
#include <memory>

class CInstCustomParser : public CInst {
public:
    CInstCustomParser(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnAttach() override;
    void Refresh() override;
    bool WantsValueOnLink(int16_t) override { return false; }
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void FetchRoot();
    void Fire(int output, CallId id);

    std::weak_ptr<RuleObject> m_root; // read and written under the engine lock
    std::atomic<bool> m_fullMatch{false};
};
