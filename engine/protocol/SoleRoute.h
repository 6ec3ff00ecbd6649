#pragma once
// The one link of a connector that has exactly one, with what sits at its far end: the
// connector there and that connector's owner. A hop of the green road then reaches the
// next component with one load from the connector, where the walk list -> link -> far
// connector -> owner takes four, each waiting for the one before.
//
// The connector sets the route whenever its link list or its link's far end changes,
// and still checks it against the list and the link on every hop: the processor runs on
// into the next component while those loads arrive, and a route that no longer matches
// is not taken (the hop then walks the list). So a missed update costs speed, never a
// call to the wrong component.
class CInst;
class CLink;

template <class Far> struct SoleRoute {
    CLink* link = nullptr;
    Far* far = nullptr;
    CInst* owner = nullptr;
};
