/*
 * Answers what a view asks of a handle: bounds, labels, colours and links. Some answers are fixed
 * defaults, such as -1 for a connector hit; the others read the component or one of its connectors
 * and use a fallback value when there is none.
 */
#include "engine/handle/CInstHandle.h"

#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"

Gdiplus::RectF CInstHandle::GetScaledRect(float zoom) const
{
    Gdiplus::RectF r;
    // An empty handle leaves the rectangle as constructed, all zeros.
    if (inst)
        inst->GetBoundingRect(&r, zoom);
    return r;
}

Gdiplus::RectF CInstHandle::GetAreaRect(float zoom) const { return GetScaledRect(zoom); }

Gdiplus::RectF CInstHandle::GetLabelRect(const CWnd*, float) const { return {}; }

bool CInstHandle::HasCustomDraw() const { return false; }

int CInstHandle::HitTestConnectors(const Gdiplus::PointF&, float) const { return -1; }

CLink* CInstHandle::GetInputTopLink(int input) const
{
    const CConnectorBase* connector = IsValidInputIndex(input) ? ConnectorAt(input) : nullptr;
    // The top link is the last in the connector's list: with three links it is index 2. The count
    // is checked first so that index -1 is not asked for.
    return connector && connector->GetLinkCount() > 0 ? connector->GetLink(connector->GetLinkCount() - 1) : nullptr;
}

CString CInstHandle::GetConnectorLabel(int index) const
{
    const CConnectorBase* connector = ConnectorAt(index);
    return connector ? connector->GetLabel() : CString();
}

Gdiplus::ARGB CInstHandle::GetOutputColour(int index, float intensity) const
{
    const CConnectorBase* connector = IsOutputIndex(index) ? ConnectorAt(index) : nullptr;
    return connector ? connector->GetColour(intensity) : 0x80000000;
}

bool CInstHandle::HasInPlaceEdit() const { return false; }

void CInstHandle::BeginInPlaceEdit() const {}
