#pragma once
// The one link of a connector that has exactly one, with what sits at its far end: the
// connector there and that connector's owner. A hop of the green road then reaches the
// next component with one load from the connector, where the walk list -> link -> far
// connector -> owner takes four, each waiting for the one before.
//
// The connector sets the route again on every change of its link list, and the link
// tells the connector at its other end when its own end changes; the route so always
// names the one link. A hop still checks that the link's far end is the remembered
// connector: that reads the link, which the hop reads anyway for its depth, and the
// processor runs on into the next component while the check's load arrives.
#include <vector>

class CInst;
class CLink;

template <class Far> struct SoleRoute {
    CLink* link = nullptr;
    Far* far = nullptr;
    CInst* owner = nullptr;
};

// The route of a connector's link list: its one link, the connector at that link's far
// end (farOf(link): its end or its start) and that connector's owner. Empty for any
// other list, or a far end without owner.
template <class Stored, class Link, class FarOf>
SoleRoute<Stored> RouteOf(const std::vector<Link*>& links, FarOf farOf)
{
    if (links.size() != 1)
        return {};
    Link* link = links.front();
    auto* far = farOf(*link);
    CInst* owner = far ? far->GetOwner() : nullptr;
    if (!owner)
        return {};
    return {link, far, owner};
}

// The stored route as the connector kind at the far end, while the link still names
// that connector; else empty. farOf is a plain function object rather than a pointer
// to member, so that the check compiles to one load at the call site.
template <class Far, class Stored, class FarOf>
SoleRoute<Far> ConfirmedRoute(const SoleRoute<Stored>& stored, FarOf farOf)
{
    Far* far = static_cast<Far*>(stored.far);
    if (stored.link && farOf(*stored.link) == far)
        return {stored.link, far, stored.owner};
    return {};
}
