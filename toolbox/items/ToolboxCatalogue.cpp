/*
 * Answers the toolbox's questions about component types by looking up the type's primitive symbol
 * on each call. A type without a symbol gives false or an empty result, so callers need no check
 * of their own.
 */
#include "toolbox/items/ToolboxCatalogue.h"

#include "catalogue/PrimitiveSymbols.h"

namespace {

class ProcessToolboxCatalogue final : public IToolboxCatalogue {
public:
    bool HasEntry(int typeId) const override { return GetPrimitiveSymbol(typeId) != nullptr; }
    CString GetName(int typeId) const override
    {
        const CPrimitiveSymbol* symbol = GetPrimitiveSymbol(typeId);
        return symbol ? symbol->GetName() : CString();
    }
    std::vector<CString> GetTags(int typeId) const override
    {
        const CPrimitiveSymbol* symbol = GetPrimitiveSymbol(typeId);
        return symbol ? symbol->GetTags() : std::vector<CString>();
    }
    bool HasTag(int typeId, const CString& tag) const override
    {
        const CPrimitiveSymbol* symbol = GetPrimitiveSymbol(typeId);
        return symbol && symbol->HasTag(tag);
    }
};

} // namespace

const IToolboxCatalogue& GetProcessToolboxCatalogue()
{
    // Built on the first call and kept until the process ends, so callers may hold on to the
    // reference.
    static const ProcessToolboxCatalogue catalogue;
    return catalogue;
}
