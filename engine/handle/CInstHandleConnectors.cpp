// Connector and link editing: what the undo actions change of a component's connector
// lists and of the links between components.
#include "engine/handle/CInstHandle.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/IPolyStreamEndPoint.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kRubyTypeId = 1110;
// The type a first connector gets on a side that has none: "String".
constexpr int kFirstConnectorType = 1;

// Connectors stand one above the other, two grid units apart; a Ruby component's start
// higher.
int16_t ConnectorY(int position, bool ruby)
{
    // Offsets are in grid units: position 2 lands at 2 * 2 + 3 = 7, or at 5 on a Ruby component.
    return int16_t(2 * position + (ruby ? 1 : 3));
}

// A connector's place in the vector is what counts; its stored index and y offset are derived from
// it here. Every insert, erase or swap below is therefore followed by a renumbering. The x offset
// is passed through unchanged.
template <class Connector> void Renumber(std::vector<Connector*>& side, bool ruby)
{
    for (size_t i = 0; i < side.size(); ++i) {
        side[i]->SetIndex(int(i));
        side[i]->SetOffsets(side[i]->GetXOffset(), ConnectorY(int(i), ruby));
    }
}

// Compares pointers, not contents, and gives -1 when the connector is not in the list.
template <class Connector> int PositionOf(const std::vector<Connector*>& side, const Connector* connector)
{
    auto found = std::find(side.begin(), side.end(), connector);
    return found == side.end() ? -1 : int(found - side.begin());
}

} // namespace

void CInstHandle::RenumberInputs() const
{
    Renumber(inst->m_inputs, GetTypeId() == kRubyTypeId);
}

void CInstHandle::RenumberOutputs() const
{
    Renumber(inst->m_outputs, GetTypeId() == kRubyTypeId);
}

// ---- Adding, removing, re-inserting and moving connectors ---------------------------------

CConnectorIn* CInstHandle::AddInputAfter(int input) const
{
    // An input of -1 means "before the first", so at becomes 0 below; any other value must name an
    // existing input.
    if (!inst || (input != -1 && !IsValidInputIndex(input)))
        return nullptr;
    const int at = input + 1;
    // The component hears of the insertion while its list still has the old length and order.
    inst->OnInputInserted(at);
    // Read before the list grows, while the indexes still mean the old connectors. The new input
    // copies the type of the one it follows; in front of the first there is none to follow, so
    // max(-1, 0) takes the type of input 0.
    const int type = GetInputCount() == 0 ? kFirstConnectorType : GetInputType(std::max(input, 0));
    auto* connector = new CConnectorIn(inst, 0, 0, ConnectorY(at, GetTypeId() == kRubyTypeId));
    {
        // The lock's scope covers just the change to the vector; telling the component and
        // renumbering happen outside it.
        EngineLockScope lock;
        inst->m_inputs.insert(inst->m_inputs.begin() + at, connector);
    }
    // Has to follow the insertion, since only now does position at mean the new connector.
    inst->SetInputType(at, type);
    RenumberInputs();
    return connector;
}

CConnectorOut* CInstHandle::AddOutputAfter(int index) const
{
    // Output indexes count on from the inputs, so -2 rather than a position stands for "before the
    // first output". With 3 inputs, index 4 is output 1, and the new output goes to position 2.
    if (!inst || (index != -2 && !IsOutputIndex(index)))
        return nullptr;
    const int after = index == -2 ? -1 : index - GetInputCount();
    const int at = after + 1;
    inst->OnOutputInserted(at);
    const int type = GetOutputCount() == 0 ? kFirstConnectorType : GetConnectorType(GetInputCount() + std::max(after, 0));
    // The x offset depends on the component's current width, putting the output 2 units short of
    // its right edge, while inputs start at x 0.
    auto* connector = new CConnectorOut(inst, 0, int16_t(GetRect().Width - 2), ConnectorY(at, GetTypeId() == kRubyTypeId));
    {
        EngineLockScope lock;
        inst->m_outputs.insert(inst->m_outputs.begin() + at, connector);
    }
    inst->SetOutputType(at, type);
    RenumberOutputs();
    return connector;
}

CConnectorIn* CInstHandle::RemoveInput(int input) const
{
    // This test must also turn away an empty handle, because inst is used below without a check of
    // its own.
    if (!IsValidInputIndex(input))
        return nullptr;
    CConnectorIn* connector = inst->m_inputs[size_t(input)];
    // The links are detached while the connector is still in its list and the component has not
    // yet heard of the removal.
    connector->DetachAllLinks();
    inst->OnInputRemoved(input);
    {
        EngineLockScope lock;
        inst->m_inputs.erase(inst->m_inputs.begin() + input);
    }
    // The removed connector is no longer in the list, so this doesn't touch its index.
    // ReinsertInput reads that index to find the old place. The object is not deleted but handed
    // to the caller.
    RenumberInputs();
    return connector;
}

CConnectorOut* CInstHandle::RemoveOutput(int index) const
{
    if (!inst)
        return nullptr;
    // Here -1 means the first output. It skips the IsOutputIndex test, so the comparison with
    // GetOutputCount is what rejects it on a component with no outputs.
    const int output = index == -1 ? 0 : index - GetInputCount();
    if ((index != -1 && !IsOutputIndex(index)) || output >= GetOutputCount())
        return nullptr;
    CConnectorOut* connector = inst->m_outputs[size_t(output)];
    connector->DetachAllLinks();
    inst->OnOutputRemoved(output);
    {
        EngineLockScope lock;
        inst->m_outputs.erase(inst->m_outputs.begin() + output);
    }
    RenumberOutputs();
    return connector;
}

void CInstHandle::ReinsertInput(CConnectorIn* input) const
{
    // A connector already in the list is left alone; inserting it again would put the same pointer
    // in two places.
    if (!inst || !input || PositionOf(inst->m_inputs, input) >= 0)
        return;
    // The list may be shorter than when the connector was taken out: a stored index of 4 with 2
    // inputs left becomes 2, which appends it.
    const int at = std::clamp(input->GetIndex(), 0, GetInputCount());
    inst->OnInputInserted(at);
    {
        EngineLockScope lock;
        inst->m_inputs.insert(inst->m_inputs.begin() + at, input);
    }
    RenumberInputs();
    // The reverse of RemoveInput: links come back only once the connector is in the list again
    // with its index set.
    input->ReattachAllLinks();
    // The component hears of the connector's type as it does of a new one's, so that it
    // takes the input's value again as it did when the input was added.
    inst->SetInputType(at, input->GetType());
}

void CInstHandle::ReinsertOutput(CConnectorOut* output) const
{
    if (!inst || !output || PositionOf(inst->m_outputs, output) >= 0)
        return;
    // As for inputs, the stored index counts within the output list alone, so no input count is
    // subtracted.
    const int at = std::clamp(output->GetIndex(), 0, GetOutputCount());
    inst->OnOutputInserted(at);
    {
        EngineLockScope lock;
        inst->m_outputs.insert(inst->m_outputs.begin() + at, output);
    }
    RenumberOutputs();
    output->ReattachAllLinks();
    inst->SetOutputType(at, output->GetType());
}

bool CInstHandle::CanMoveConnector(int index, bool up) const
{
    // Up means towards a lower index. Each side is bounded separately, so a connector can't cross
    // over: with 3 inputs, index 2 can't move down even if index 3 is an output.
    if (IsValidInputIndex(index))
        return up ? index > 0 : index < GetInputCount() - 1;
    if (IsOutputIndex(index)) {
        const int output = index - GetInputCount();
        return up ? output > 0 : output < GetOutputCount() - 1;
    }
    return false;
}

void CInstHandle::MoveConnector(int index, bool up) const
{
    // This check guarantees that the neighbour at index + step exists, so the swaps below stay in
    // range.
    if (!CanMoveConnector(index, up))
        return;
    const int step = up ? -1 : 1;
    if (IsValidInputIndex(index)) {
        // The component is told with the connector's old position, before the swap.
        inst->OnInputMoved(index, up);
        {
            EngineLockScope lock;
            std::swap(inst->m_inputs[size_t(index)], inst->m_inputs[size_t(index + step)]);
        }
        RenumberInputs();
        return;
    }
    const int output = index - GetInputCount();
    inst->OnOutputMoved(output, up);
    {
        EngineLockScope lock;
        std::swap(inst->m_outputs[size_t(output)], inst->m_outputs[size_t(output + step)]);
    }
    RenumberOutputs();
}

void CInstHandle::RenameConnector(int index, const CString& name) const
{
    if (CConnectorBase* connector = ConnectorOf(index))
        connector->SetName(name);
}

void CInstHandle::SetConnectorType(int index, int type) const
{
    // An index on neither side is ignored. The component counts outputs from 0, hence the
    // subtraction.
    if (IsValidInputIndex(index))
        inst->SetInputType(index, type);
    else if (IsOutputIndex(index))
        inst->SetOutputType(index - GetInputCount(), type);
}

// ---- Links ------------------------------------------------------------------------------

CLink* CInstHandle::CreateLink(int start, const CInstHandle& end, int endInput, bool notify, int startLinkIndex,
                               int endLinkIndex) const
{
    // The start is an index over inputs and outputs together, whereas endInput counts inputs only.
    // A negative link index leaves the link's place at that end to the connector; 0 or more asks
    // for a given place.
    if (!inst || !end.inst)
        return nullptr;
    // Components whose connector lists grow on demand make the connector of a stored link.
    if (startLinkIndex >= 0 && start >= GetInputCount())
        inst->GetOutputConnector(int16_t(start - GetInputCount()));
    if (endLinkIndex >= 0 && endInput >= 0)
        end.inst->GetInputConnector(int16_t(endInput));
    CInstCustom* module = inst->GetParent();
    // Tested only after the calls above, which may just have made the connectors in question. The
    // link is created after all checks, so a failure leaves no link behind.
    if (!IsOutputIndex(start) || !end.IsValidInputIndex(endInput) || !module)
        return nullptr;
    CConnectorOut* output = inst->m_outputs[size_t(start - GetInputCount())];
    CConnectorIn* input = end.inst->m_inputs[size_t(endInput)];
    auto* link = new CLink(module);
    if (startLinkIndex < 0)
        link->SetStart(output);
    else
        link->SetStartAt(output, startLinkIndex);
    if (endLinkIndex < 0)
        link->SetEnd(input);
    else
        link->SetEndAt(input, endLinkIndex);
    // The link goes into the list of the start component's module, with both ends already set.
    module->GetContents().AddLink(link);
    if (notify) {
        input->OnLinksChanged();
        output->OnLinksChanged();
        // The input pulls its value once more after the output side has refreshed.
        input->OnLinksChanged();
    }
    return link;
}

bool CInstHandle::MoveLastLink(int input, const CInstHandle& target, int targetInput) const
{
    // Moving a link onto the input it is already on counts as a failure, so nothing is changed or
    // notified.
    if (!inst || !target.inst || (target.inst == inst && targetInput == input))
        return false;
    CConnectorIn* from = inst->GetInput(input);
    CConnectorIn* to = target.inst->GetInput(targetInput);
    if (!from || !to || from->GetLinkCount() == 0)
        return false;
    CLink* link = from->GetLink(from->GetLinkCount() - 1);
    // Within one module the link keeps its place in the module's list, so a link moved
    // and moved back is stored as before; only a link that changes modules moves lists.
    CInstCustom* fromModule = inst->GetParent();
    CInstCustom* toModule = target.inst->GetParent();
    if (fromModule != toModule && fromModule)
        fromModule->GetContents().RemoveLink(link);
    // When the modules differ, the link leaves the old list before its end changes and joins the
    // new one afterwards.
    link->SetEnd(to);
    if (fromModule != toModule && toModule)
        toModule->GetContents().AddLink(link);
    // Both inputs are told, since one lost a link and the other gained it; the output at the
    // start, if there is one, follows.
    from->OnLinksChanged();
    to->OnLinksChanged();
    if (CConnectorOut* start = link->GetStart())
        start->OnLinksChanged();
    return true;
}

bool CInstHandle::MoveLinkInInput(int input, int from, int to) const
{
    CConnectorIn* connector = inst ? inst->GetInput(input) : nullptr;
    if (!connector || !connector->MoveLink(from, to))
        return false;
    // Only the order of links within this input changed, so the outputs at their other ends are
    // not told.
    connector->OnLinksChanged();
    return true;
}

int CInstHandle::FindLinkIndex(int input, const CInstHandle& source, int sourceIndex) const
{
    // ConnectorOf accepts output indexes too, so the side is checked first; the same goes for the
    // source, which must be an output.
    const CConnectorBase* end = IsValidInputIndex(input) ? ConnectorOf(input) : nullptr;
    const CConnectorBase* start = source.IsOutputIndex(sourceIndex) ? source.ConnectorOf(sourceIndex) : nullptr;
    if (!end || !start)
        return -1;
    // If several links join the same two connectors, the one with the lowest index is found.
    for (int i = 0; i < end->GetLinkCount(); ++i) {
        if (end->GetLink(i)->GetStart() == start)
            return i;
    }
    return -1;
}

CLink* CInstHandle::FindLink(int input, const CInstHandle& source, int sourceIndex) const
{
    const int at = FindLinkIndex(input, source, sourceIndex);
    // A found position proves that the input is valid, so the result of ConnectorOf needs no null
    // check here.
    return at < 0 ? nullptr : ConnectorOf(input)->GetLink(at);
}

// The detached link is returned and not deleted, so the caller can pass it to ReattachLink later;
// null means there was no such link.
CLink* CInstHandle::DetachLinkFrom(int input, const CInstHandle& source, int sourceIndex) const
{
    CLink* link = FindLink(input, source, sourceIndex);
    if (link)
        link->Detach(true);
    return link;
}

CLink* CInstHandle::DetachLastLink(int input) const
{
    CLink* link = GetLastInputLink(input).Get();
    if (link)
        link->Detach(true);
    return link;
}

bool CInstHandle::ReattachLink(CLink* link) const
{
    if (!link)
        return false;
    link->Attach();
    return true;
}

void CInstHandle::GetLinkEnds(const CLink* link, CInstHandle& start, CInstHandle& end)
{
    // Each end is looked up separately: a null link gives two empty handles, and a link attached
    // at one end only gives one.
    start = CInstHandle(link && link->GetStart() ? link->GetStart()->GetOwner() : nullptr);
    end = CInstHandle(link && link->GetEnd() ? link->GetEnd()->GetOwner() : nullptr);
}

// ---- Poly end points ---------------------------------------------------------------------

namespace {

bool IsPoly(int type) { return ConnectorTypeIs(type, ctkPoly); }

// The types that may face a poly connector across a link: poly itself, template and stream.
bool TakesPoly(int type) { return IsPoly(type) || type == ctTemplate || type == ctStream; }

} // namespace

// Tells whether joining the two connectors would bring end points that end voices together with
// end points that analyse them.
bool CInstHandle::WouldMixPolyEndPoints(int index, const CInstHandle& other, int otherInput) const
{
    CConnectorBase* mine = ConnectorOf(index);
    CConnectorIn* theirs = other.IsValidInputIndex(otherInput) ? other.inst->GetInputConnector(int16_t(otherInput))
                                                               : nullptr;
    if (!mine || !theirs)
        return false;
    const int a = mine->GetType(), b = theirs->GetType();
    // At least one side must be poly and the other able to take it. Poly with stream goes on, in
    // either direction; stream with template stops here with false.
    if (!((IsPoly(a) && TakesPoly(b)) || (IsPoly(b) && TakesPoly(a))))
        return false;
    // Both collections below run under this one id and fill the same list, so the result covers
    // both sides of the link.
    const CallId id = inst->NextTriggerId();
    PolyEndPointList endPoints;
    if (IsValidInputIndex(index)) {
        static_cast<CConnectorIn*>(mine)->CollectPolyEndPoints(id, &endPoints);
        // When both arguments name the same input, its end points are already in the list and are
        // not collected again.
        if (!(other.inst == inst && otherInput == index))
            theirs->CollectPolyEndPoints(id, &endPoints);
    } else {
        static_cast<CConnectorOut*>(mine)->CollectPolyEndPoints(id, &endPoints);
        theirs->CollectPolyEndPoints(id, &endPoints);
    }
    // An end point that skips voice blocks analyses the section; every other one ends voices.
    bool voices = false, analysis = false;
    // Stops at the first end point that completes the mix. An empty list, or one with a single
    // kind, gives false.
    for (IPolyStreamEndPoint* endPoint : endPoints) {
        (endPoint->SkipsVoiceBlocks() ? analysis : voices) = true;
        if (voices && analysis)
            return true;
    }
    return false;
}
