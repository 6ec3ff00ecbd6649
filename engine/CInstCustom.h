#pragma once
// The module: a component that holds other components and the links between them, and
// carries the error mark that the trigger limit sets on it and its enclosing modules.
#include "engine/CInst.h"

class ModuleContents;

class CInstCustom : public CInst {
public:
    CInstCustom(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Deletes the contents, and with them every component and link inside.
    ~CInstCustom() override;

    CSynth* GetSynth() override { return m_pSynth; }
    bool IsModule() override { return true; }
    bool HasError() override { return m_errorMark; }

    ModuleContents& GetContents() const { return *m_pContents; }
    // A link owned by the module from an output of one component inside to an input of
    // another; null when either index does not exist.
    CLink* AddLink(CInst* source, int output, CInst* target, int input);

    bool IsErrorMarked() const { return m_errorMark; }
    void SetErrorMark(bool marked) { m_errorMark = marked; }

private:
    CSynth* m_pSynth;
    ModuleContents* m_pContents;
    bool m_errorMark = false;
};
