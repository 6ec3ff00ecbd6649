/*
 * Gives a test catalogue the connector lists and create functions of the engine's module, boundary
 * and panel types, and makes and removes links together with the notices their ends need. The
 * ModuleBench constructor runs the definitions on its own catalogue, so they are in place before a
 * test creates its first component.
 */
#include "tests/support/ModuleBench.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/InstClassEntry.h"

const std::vector<TypedBoundaryId> kTypedModuleInputs = {
    {122, ctNone}, {2, ctString},  {3, ctFloat},    {91, ctInt},     {73, ctMidi},
    {23, ctPoly},  {75, ctMono},   {60, ctView},    {82, ctArea},    {112, ctTrigger},
    {80, ctColour}, {114, ctBitmap}, {135, ctBus},
};

// ctMono stands here three times (9, 10 and 76), so a connector type does not lead back to a
// single id.
const std::vector<TypedBoundaryId> kTypedModuleOutputs = {
    {123, ctNone}, {4, ctString}, {5, ctFloat},    {92, ctInt},     {74, ctMidi},
    {24, ctPoly},  {9, ctMono},   {10, ctMono},    {76, ctMono},    {61, ctView},
    {83, ctArea},  {113, ctTrigger}, {81, ctColour}, {115, ctBitmap}, {136, ctBus},
};

namespace {

constexpr InstCreateFunc CreateModule = &CreateInstOf<CInstCustom>;
constexpr InstCreateFunc CreateIn = &CInstAllIn::Create;
constexpr InstCreateFunc CreateOut = &CInstAllOut::Create;
constexpr InstCreateFunc CreateGui = &CreateInstOf<CInstModuleGui, true>;

} // namespace

void DefineEngineTypes(TestCatalogue& catalogue)
{
    for (int id : {1, 542, 543}) {
        catalogue.Define(id, {}, {});
        catalogue.RegisterCreate(id, CreateModule);
    }
    catalogue.Define(138, {}, {ctTemplate});
    catalogue.RegisterCreate(138, CreateIn);
    catalogue.Define(139, {ctTemplate}, {});
    catalogue.RegisterCreate(139, CreateOut);
    // The catalogue entry gets ctTemplate even for a typed id; the type in the table, such as
    // ctFloat for 3, is not passed on here.
    for (const TypedBoundaryId& typed : kTypedModuleInputs) {
        catalogue.Define(typed.typeId, {}, {ctTemplate});
        catalogue.RegisterCreate(typed.typeId, CreateIn);
    }
    for (const TypedBoundaryId& typed : kTypedModuleOutputs) {
        catalogue.Define(typed.typeId, {ctTemplate}, {});
        catalogue.RegisterCreate(typed.typeId, CreateOut);
    }
    catalogue.Define(1191, {ctView, ctBoolean, ctBoolean}, {ctView});
    catalogue.Define(1192, {ctView, ctBoolean}, {ctView});
    catalogue.RegisterCreate(1191, CreateGui);
    catalogue.RegisterCreate(1192, CreateGui);
}

ModuleBench::ModuleBench()
{
    DefineEngineTypes(Catalogue());
}

CLink* Connect(CInst* from, int output, CInst* to, int input)
{
    // When no link comes back, neither end is notified and the caller gets the null.
    CLink* link = Link(from, output, to, input);
    if (link) {
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
    }
    return link;
}

void Disconnect(CLink* link)
{
    // Detaching comes first, while the link still exists; the pointer is dead after Destroy.
    link->Detach(true);
    link->Destroy();
}
