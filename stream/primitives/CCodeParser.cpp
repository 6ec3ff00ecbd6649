/*
 * Asks the owning component for its kind on each call, so a changed kind counts at the next one;
 * kinds not listed colour as plain text.
 */
#include "stream/primitives/CCodeParser.h"

#include "stream/primitives/CInstStreamCode.h"

CMultiLineEditorParser::Language CCodeParser::GetLanguage()
{
    switch (m_owner.GetKind()) {
    case CInstStreamCode::kAsmKind:
        return kAssembler;
    case CInstStreamCode::kDspKind:
        return kDspCode;
    default:
        return kPlainText;
    }
}

int CCodeParser::OnColoured(int errorLine) { return m_owner.OnColourPass(errorLine); }
