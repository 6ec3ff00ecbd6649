// The texts the editor shows of a component: hover help, connector labels and the name
// that a rename edits.
#include "engine/handle/CInstHandle.h"

#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/synth/TeachingGoals.h"
#include "engine/wireless/WirelessSearch.h"

namespace {

// Builds the texts shown for a component and takes back the one that a rename edits. For module
// inputs and outputs the name and label travel as one text: GetBoundaryLabelText joins them and
// Rename splits them, so both must agree on the separator and on the mark for an empty label.
// BoundaryLabel decides by type number which components have such a label. The relink methods pass
// the wireless search either an earlier connector type with the present text, or an earlier name
// with the present type.
constexpr int kModuleInputType = 138;
constexpr int kModuleOutputType = 139;
constexpr int kTeachingGoalType = 1071;
constexpr DWORD kResearchFlag = 0x20;

// Two characters, a backslash and an n: the boundary components' name and label are
// edited as one text.
const char kSeparator[] = "\\n";
constexpr int kSeparatorLength = 2;
// Stands for a label that is there but empty.
const char kEmptyLabel[] = "<0>";

const char kModuleDescription[] =
    "Module component - these are built from low-level primitives and other modules. Double-click to go inside";
const char kSupersededText[] =
    "SUPERCEDED\nThis component is either no longer supported or has been replaced by an updated version.";
const char kErrorWarning[] =
    "\nWARNING: module contains one or more errors. Navigate inside and look for any Ruby components with errors, "
    "infinite loops (dotted red links) or sub modules which themselves show an error";

// The label of a module input or output; null for any other component.
const CString* BoundaryLabel(CInst* component)
{
    // The casts rest on the type number alone, so a number may be listed here only if its
    // components are of that class. A null component counts as type 0 and gets null.
    switch (component ? component->GetTypeId() : 0) {
    case kModuleInputType:
        return &static_cast<CInstAllIn*>(component)->GetLabel();
    case kModuleOutputType:
        return &static_cast<CInstAllOut*>(component)->GetLabel();
    default:
        return nullptr;
    }
}

// Treats whatever is not a module input as a module output, so call it only after BoundaryLabel
// has returned a label.
void SetBoundaryLabel(CInst* component, const CString& label)
{
    if (component->GetTypeId() == kModuleInputType)
        static_cast<CInstAllIn*>(component)->SetLabel(label);
    else
        static_cast<CInstAllOut*>(component)->SetLabel(label);
}

} // namespace

CString CInstHandle::GetTypeDescription() const { return inst ? inst->GetTypeDescription() : CString(); }

CString CInstHandle::GetHelpText() const
{
    if (!inst)
        return CString();
    CString title = inst->GetTypeName();
    CString description = GetTypeDescription();
    CInstCustom* module = Module();
    if (!module) {
        const ITypeRecord* record = inst->GetTypeRecord();
        if (record && (record->GetFlags() & kResearchFlag))
            title += " (R&D)";
    } else if (module->FindHelpComponent()) {
        // The help component's text stands alone: it takes the title's place and the description
        // is cleared.
        title = module->GetModuleHelpText();
        description = CString();
    } else {
        if (!module->GetName().IsEmpty())
            title = module->GetName();
        if (!module->GetContents().GetComponents().empty())
            description = kModuleDescription;
    }
    // Replaces whatever description was chosen above, while the error warning below is added to
    // it. The order lets a superseded module with errors show both.
    if (inst->IsSuperseded())
        description = kSupersededText;
    if (module && module->HasError())
        description += kErrorWarning;
    // The warning begins with its own line break, so after an otherwise empty description it
    // stands one blank line below the title.
    return description.IsEmpty() ? title : title + "\n" + description;
}

CString CInstHandle::GetConnectorLabel(int index) const
{
    // A module's connectors take their labels from the boundary components inside it. The index
    // counts inputs first, then outputs: with 3 inputs, index 4 asks for module output 1.
    if (const CInstCustom* module = Module()) {
        CInst* boundary = nullptr;
        if (IsValidInputIndex(index))
            boundary = module->GetModuleInput(index);
        else if (IsOutputIndex(index))
            boundary = module->GetModuleOutput(index - GetInputCount());
        const CString* label = BoundaryLabel(boundary);
        if (!label)
            return CString();
        return label->IsEmpty() ? boundary->GetName() : *label;
    }
    const CConnectorBase* connector = ConnectorOf(index);
    return connector ? connector->GetLabel() : CString();
}

CString CInstHandle::GetBoundaryLabelText() const
{
    if (!inst)
        return CString();
    const CString* label = BoundaryLabel(inst);
    if (!label || label->IsEmpty())
        return inst->GetName();
    // The mark becomes a bare separator with nothing after it. Rename turns that back into the
    // mark, so an unchanged text leaves the label as it was.
    if (*label == kEmptyLabel)
        return inst->GetName() + kSeparator;
    return inst->GetName() + kSeparator + *label;
}

void CInstHandle::Rename(const CString& text) const
{
    if (!inst)
        return;
    // A teaching goal takes the text as its goal and keeps its name; if the cast fails, nothing is
    // changed.
    if (inst->GetTypeId() == kTeachingGoalType) {
        if (auto* goal = dynamic_cast<ITeachingGoal*>(inst))
            goal->SetGoalText(text);
        return;
    }
    if (!BoundaryLabel(inst)) {
        inst->SetName(text);
        return;
    }
    // Only the first separator splits, so later ones stay in the label. Without one the label is
    // cleared to an empty string; with one and nothing after it the mark is stored, which keeps
    // the two cases apart.
    const int split = text.Find(kSeparator);
    if (split < 0) {
        inst->SetName(text);
        SetBoundaryLabel(inst, CString());
        return;
    }
    const CString label = text.Mid(split + kSeparatorLength);
    inst->SetName(text.Left(split));
    SetBoundaryLabel(inst, label.IsEmpty() ? CString(kEmptyLabel) : label);
}

void CInstHandle::RelinkWirelessAs(int previousType) const
{
    if (CInstCustom* parent = inst ? inst->GetParent() : nullptr)
        RelinkWirelessComponent(ParentModuleOf(parent), inst, previousType, GetBoundaryLabelText());
}

void CInstHandle::RelinkWireless() const
{
    if (!inst || !inst->IsInModule())
        return;
    const CConnectorBase* first = ConnectorOf(0);
    const int previous = first ? first->GetPreviousType() : 0;
    // Passes the previous type only if it differs from the present one; an unchanged type or a
    // component without connectors gives 0.
    RelinkWirelessAs(first && previous != first->GetType() ? previous : 0);
}

// For a component that already has its new name: the text searched with is the earlier one, while
// the type is that of the first connector now, or 0 if there is none.
void CInstHandle::RelinkWirelessWithName(const CString& previousName) const
{
    CInstCustom* parent = inst ? inst->GetParent() : nullptr;
    if (!parent)
        return;
    const CConnectorBase* first = ConnectorOf(0);
    RelinkWirelessComponent(ParentModuleOf(parent), inst, first ? first->GetType() : 0, previousName);
}
