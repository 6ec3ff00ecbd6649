#pragma once
// A link the editor offers to make after a move or for "Link Selected": from an output of
// one component to an input of another. The window draws the offers as blinking lines.
#include "platform/gdiplus/Gdiplus.h"

class CInst;

class LinkCandidate {
public:
    LinkCandidate() = default;
    // startConnector counts over all of start's connectors, inputs first; endInput is an
    // input of end.
    LinkCandidate(CInst* start, CInst* end, int startConnector, int endInput)
        : m_start(start), m_end(end), m_startConnector(startConnector), m_endInput(endInput)
    {
    }

    CInst* GetStart() const { return m_start; }
    CInst* GetEnd() const { return m_end; }
    int GetStartConnector() const { return m_startConnector; }
    int GetEndInput() const { return m_endInput; }
    // The connectors' grid positions times the zoom (view pixels); (0, 0) for a connector
    // that is not there.
    Gdiplus::PointF GetStartPoint(float zoom) const;
    Gdiplus::PointF GetEndPoint(float zoom) const;

private:
    CInst* m_start = nullptr;
    CInst* m_end = nullptr;
    int m_startConnector = -1;
    int m_endInput = -1;
};
