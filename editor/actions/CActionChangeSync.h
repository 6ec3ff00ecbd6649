#pragma once
// Modules join a synchronisation group (a number above 0) or leave it (0); undone, each
// takes back the number it had. The change is never replayed into the copies, and the
// window may stay in its synchronise mode for further clicks.
#include "editor/CAction.h"

#include <vector>

class CActionChangeSync final : public CAction {
public:
    CActionChangeSync(CSchematicModifier* modifier, std::vector<CInstHandle> modules, int16_t number, bool keepMode);

    const char* GetName() const override { return "CActionChangeSync"; }
    void Do() override;
    void Undo() override;
    bool KeepsEditMode() const override { return m_keepMode; }
    bool ReplicatesToSyncedModules() const override { return false; }

private:
    std::vector<CInstHandle> m_handles;
    std::vector<int32_t> m_oldNumbers;
    int16_t m_newNumber;
    bool m_keepMode;
};
