/*
 * Turns an offered link's two connector references into view pixels, giving (0, 0) for whatever
 * cannot be resolved.
 */
#include "editor/LinkCandidate.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

namespace {

Gdiplus::PointF Scaled(const CConnectorBase* connector, float zoom)
{
    if (!connector)
        return {};
    const Gdiplus::PointF p = connector->GetPosition();
    return {p.X * zoom, p.Y * zoom};
}

} // namespace

Gdiplus::PointF LinkCandidate::GetStartPoint(float zoom) const
{
    if (!m_start)
        return {};
    // Inputs are counted first, so subtracting their number leaves the output's own index: with 3
    // inputs, connector 4 is output 1, while connector 2 gives -1 and so no point.
    const int output = m_startConnector - m_start->GetInputCount();
    return Scaled(output >= 0 && output < m_start->GetOutputCount() ? m_start->GetOutput(output) : nullptr, zoom);
}

Gdiplus::PointF LinkCandidate::GetEndPoint(float zoom) const
{
    if (!m_end || m_endInput < 0 || m_endInput >= m_end->GetInputCount())
        return {};
    return Scaled(m_end->GetInput(m_endInput), zoom);
}
