#pragma once
// A link the editor offers to make (after a move, or for "Link Selected"): which output
// of which component would feed which input of which other component. The window keeps
// the offers in a list, compares lists to know what to repaint, and draws each offer as a
// line between the two connectors.
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CLinkCandidate {
public:
    // The empty candidate: both handles empty, both indexes -1.
    CLinkCandidate() = default;
    // fromConnector counts over all of from's connectors, inputs first; toConnector is an
    // input of to.
    CLinkCandidate(CInstHandle from, int fromConnector, CInstHandle to, int toConnector)
        : m_from(from), m_to(to), m_fromConnector(fromConnector), m_toConnector(toConnector)
    {
    }

    // Both components and both indexes; the handles' highlight bytes do not count.
    bool operator==(const CLinkCandidate& other) const
    {
        return m_from == other.m_from && m_to == other.m_to && m_fromConnector == other.m_fromConnector &&
               m_toConnector == other.m_toConnector;
    }

    const CInstHandle& GetFrom() const { return m_from; }
    const CInstHandle& GetTo() const { return m_to; }
    int GetFromConnector() const { return m_fromConnector; }
    int GetToConnector() const { return m_toConnector; }
    // The connectors' positions at the zoom (pixels); (0, 0) for a connector that is not
    // there.
    Gdiplus::PointF GetFromPosition(float zoom) const { return m_from.GetConnectorPosition(m_fromConnector, zoom); }
    Gdiplus::PointF GetToPosition(float zoom) const
    {
        return m_to.IsValidInputIndex(m_toConnector) ? m_to.GetConnectorPosition(m_toConnector, zoom)
                                                     : Gdiplus::PointF(0, 0);
    }

private:
    CInstHandle m_from;
    CInstHandle m_to;
    int m_fromConnector = -1;
    int m_toConnector = -1;
};
