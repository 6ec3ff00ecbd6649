#pragma once
// The code component's colouring object: its editors colour the text as DSP code or
// assembler text by the component's kind and hand the verdict back to the component,
// which keeps its error mark by it.
#include "engine/protocol/CMultiLineEditorParser.h"

class CInstStreamCode;

class CCodeParser final : public CMultiLineEditorParser {
public:
    explicit CCodeParser(CInstStreamCode& owner) : m_owner(owner) {}
    Language GetLanguage() override;
    int OnColoured(int errorLine) override;

private:
    CInstStreamCode& m_owner;
};
