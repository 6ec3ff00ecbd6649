// The link sets of a set of components: which links it touches, which run inside it and
// which cross its border, the grouping of boundary links by connector, and cloning a set
// with its inside links, and the Wireless Ins a set's wireless outputs feed (wireless links
// have no link objects). Sets can be whole modules of a thousand components, so
// membership is looked up in hash sets while every result keeps the order of the walk.
#include "engine/handle/CInstHandle.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/wireless/WirelessSearch.h"

#include <unordered_map>
#include <unordered_set>

namespace {

using ComponentSet = std::unordered_set<const CInst*>;

// Finds the links around a set of components and rebuilds the inside ones between clones. GetLinks
// gives the links of one component, CollectTouchingLinks joins them without repeats, and the
// inside, incoming and outgoing sets are that list filtered by which ends belong to members.
// CloneAllInto makes all clones before any link, since a link needs both its components. Wireless
// senders have no links to filter, so they are matched against Wireless Ins one by one.
ComponentSet MembersOf(const std::vector<CInstHandle>& handles)
{
    ComponentSet members;
    members.reserve(handles.size());
    for (const CInstHandle& h : handles)
        if (!h.IsEmpty())
            members.insert(h.Get());
    return members;
}

// Null when the link has no start connector. MembersOf leaves empty handles out, so null is never
// a member and such an end counts as outside the set.
const CInst* StartOwner(const CLink* link) { return link->GetStart() ? link->GetStart()->GetOwner() : nullptr; }

const CInst* EndOwner(const CLink* link) { return link->GetEnd() ? link->GetEnd()->GetOwner() : nullptr; }

// The touching links kept by a test on their two ends' membership.
template <class Keep> std::vector<CLink*> FilterTouching(const std::vector<CInstHandle>& handles, Keep keep)
{
    const ComponentSet members = MembersOf(handles);
    std::vector<CLink*> kept;
    for (CLink* link : CInstHandle::CollectTouchingLinks(handles))
        if (keep(members.count(StartOwner(link)) != 0, members.count(EndOwner(link)) != 0))
            kept.push_back(link);
    return kept;
}

// With skipEndOwner set, links that end at that component are left out; null keeps them all.
void AppendLinks(const CConnectorBase* connector, std::vector<CLink*>& out, const CInst* skipEndOwner)
{
    for (CLink* link : connector->GetLinks())
        if (!skipEndOwner || EndOwner(link) != skipEndOwner)
            out.push_back(link);
}

// Brings links on the same connector together. Groups follow the first appearance of their
// connector in the list, and within a group the connector's own order rules: for a, b, c, where a
// and c share a connector that lists c before a, the result is c, a, b. Null links are dropped.
template <class Connector> std::vector<CLink*> GroupBy(const std::vector<CLink*>& links, Connector connectorOf)
{
    const std::unordered_set<const CLink*> inSet(links.begin(), links.end());
    std::unordered_set<const CLink*> placed;
    std::vector<CLink*> grouped;
    for (CLink* q : links) {
        if (!q || placed.count(q))
            continue;
        const CConnectorBase* connector = connectorOf(q);
        // A link without a connector at this end forms a group of its own and so keeps its place
        // in the result.
        if (!connector) {
            placed.insert(q);
            grouped.push_back(q);
            continue;
        }
        // The connector may also hold links that were not asked for, which inSet keeps out; the
        // insert into placed stops a link from being added twice.
        for (CLink* b : connector->GetLinks())
            if (inSet.count(b) && placed.insert(b).second)
                grouped.push_back(b);
    }
    return grouped;
}

void CopyShape(const CLink* from, CLink* to)
{
    // The points are assigned into the new link's own object. A link without points leaves the
    // copy as it was made.
    if (const CLinkPoints* points = from->GetPoints()) {
        CLinkPoints& copy = to->CreatePoints();
        copy = *points;
    }
    if (from->HasStraightEnd())
        to->SetStraightEnd(true);
}

std::vector<CInst*> WirelessInsBelow(CInstCustom* module)
{
    std::vector<CInst*> inputs;
    module->GetContents().CollectComponentsOfType(inputs, CInstWirelessIn::kTypeId);
    return inputs;
}

// Appends each input the sender feeds: the input's first output has the sender's input
// type and the two share a name.
void AppendFedBy(const CInstWirelessOut* sender, const std::vector<CInst*>& inputs, std::vector<CInst*>& out)
{
    for (CInst* input : inputs)
        if (sender->MatchesByOutput(input))
            out.push_back(input);
}

} // namespace

std::vector<CLink*> CInstHandle::GetLinks(bool withInputs, bool withOutputs) const
{
    std::vector<CLink*> links;
    if (!inst)
        return links;
    if (withInputs)
        for (int i = 0; i < GetInputCount(); ++i)
            AppendLinks(inst->GetInputConnector(int16_t(i)), links, nullptr);
    // A link from the component to itself hangs on both an input and an output. When the inputs
    // have been walked it is already in the list, so the output pass skips links that end here;
    // with outputs alone nothing is skipped.
    if (withOutputs)
        for (int o = 0; o < GetOutputCount(); ++o)
            AppendLinks(inst->GetOutputConnector(int16_t(o)), links, withInputs ? inst : nullptr);
    return links;
}

// A link between two members is met once from each side. The first meeting decides its place, so
// the order is that of the handles, with inputs before outputs in each.
std::vector<CLink*> CInstHandle::CollectTouchingLinks(std::vector<CInstHandle> handles)
{
    std::vector<CLink*> touching;
    std::unordered_set<const CLink*> seen;
    for (const CInstHandle& h : handles)
        for (CLink* link : h.GetLinks(true, true))
            if (seen.insert(link).second)
                touching.push_back(link);
    return touching;
}

std::vector<CLink*> CInstHandle::CollectInternalLinks(std::vector<CInstHandle> handles)
{
    return FilterTouching(handles, [](bool start, bool end) { return start && end; });
}

std::vector<CLink*> CInstHandle::CollectIncomingLinks(std::vector<CInstHandle> handles)
{
    // The list holds only links that touch the set, so looking at the start alone is enough; the
    // outgoing case looks at the end in the same way.
    return FilterTouching(handles, [](bool start, bool) { return !start; });
}

std::vector<CLink*> CInstHandle::CollectOutgoingLinks(std::vector<CInstHandle> handles)
{
    return FilterTouching(handles, [](bool, bool end) { return !end; });
}

// Incoming links come first, then outgoing ones. Grouping goes by the connector outside the set in
// both cases: the output an incoming link starts from and the input an outgoing link ends at.
std::vector<CLink*> CInstHandle::CollectBoundaryLinks(std::vector<CInstHandle> handles, bool grouped)
{
    std::vector<CLink*> incoming = CollectIncomingLinks(handles);
    std::vector<CLink*> outgoing = CollectOutgoingLinks(handles);
    if (grouped) {
        incoming = GroupByStartOutput(incoming);
        outgoing = GroupByEndInput(outgoing);
    }
    incoming.insert(incoming.end(), outgoing.begin(), outgoing.end());
    return incoming;
}

std::vector<CLink*> CInstHandle::GroupByStartOutput(const std::vector<CLink*>& links)
{
    return GroupBy(links, [](const CLink* link) -> const CConnectorBase* { return link->GetStart(); });
}

std::vector<CLink*> CInstHandle::GroupByEndInput(const std::vector<CLink*>& links)
{
    return GroupBy(links, [](const CLink* link) -> const CConnectorBase* { return link->GetEnd(); });
}

std::vector<CInstHandle> CInstHandle::CloneAllInto(std::vector<CInstHandle> handles, const CInstHandle& target)
{
    std::vector<CInstHandle> clones;
    if (!target.IsModule())
        return clones;
    clones.reserve(handles.size());
    // An empty handle is kept where cloning fails, so that clones stay in step with handles, index
    // by index. CopyInternalLinks finds a clone by its source's position and depends on this.
    for (const CInstHandle& h : handles)
        clones.push_back(h.CloneInto(target));
    CopyInternalLinks(handles, clones);
    return clones;
}

// For sources A and B with clones A2 and B2, a link from A to B becomes one from A2 to B2. A link
// from A to a component outside the sources is not internal and gets no copy.
void CInstHandle::CopyInternalLinks(const std::vector<CInstHandle>& sources, const std::vector<CInstHandle>& clones)
{
    std::unordered_map<const CInst*, size_t> position;
    for (size_t i = 0; i < sources.size(); ++i)
        position.emplace(sources[i].Get(), i); // the first position of a component wins
    const auto cloneOf = [&](const CInst* source) -> CInstHandle {
        // The size test covers a clone list shorter than the sources; the missing ones count as
        // empty.
        const auto at = position.find(source);
        return at != position.end() && at->second < clones.size() ? clones[at->second] : CInstHandle();
    };
    for (const CLink* p : CollectInternalLinks(sources)) {
        const CInstHandle a = cloneOf(StartOwner(p));
        const CInstHandle b = cloneOf(EndOwner(p));
        // One component without a clone costs only the links at that component; the rest are still
        // copied.
        if (a.IsEmpty() || b.IsEmpty())
            continue;
        CLink* made = a.CreateLink(p->GetStartConnectorNumber(), b, p->GetEndIndex(), true, p->GetStartOrdinal(),
                                   p->GetEndOrdinal());
        // CreateLink can come back with null, and then there is nothing to give a shape to.
        if (made)
            CopyShape(p, made);
    }
}

// Works on two levels: Wireless Ins collected from the module itself, then those collected from
// its parent. Results are added to what out already holds, and an input matched by two senders is
// added twice, so a caller who needs each once must remove repeats.
void CInstHandle::CollectFedWirelessInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles,
                                           std::vector<CInst*>& out)
{
    CInstCustom* m = module.Module();
    if (!m)
        return;
    const std::vector<CInst*> inputs = WirelessInsBelow(m);
    if (!inputs.empty()) {
        std::vector<CInstWirelessOut*> senders;
        // A module among the handles contributes the senders found within it; any other component
        // counts only if it is itself a sender of the 401 kind.
        for (const CInstHandle& h : handles) {
            if (CInstCustom* inner = h.Module())
                CollectWirelessOuts419(ParentModuleOf(inner), senders);
            else if (h.IsWirelessOut401())
                senders.push_back(static_cast<CInstWirelessOut*>(h.Get()));
        }
        for (const CInstWirelessOut* sender : senders)
            AppendFedBy(sender, inputs, out);
    }
    // A module without a parent has no outer level to feed.
    CInstCustom* parent = m->GetParent();
    if (!parent)
        return;
    const std::vector<CInst*> outer = WirelessInsBelow(parent);
    // Only the handles themselves are tested here; modules among them are not searched for senders
    // as they are above.
    for (const CInstHandle& h : handles)
        if (h.IsWirelessOut419())
            AppendFedBy(static_cast<const CInstWirelessOut*>(h.Get()), outer, out);
}
