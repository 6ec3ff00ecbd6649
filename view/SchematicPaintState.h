#pragma once
// What the editing parts of the schematic window hold while the pointer hovers and drags,
// read by the window's overlays: the drag's pictures, the link candidates, the label box,
// and the hover of links and connectors with their readouts. The mouse and keyboard code
// set these; in the plug-ins they keep their neutral values.
#include "editor/CLinkCandidate.h"
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/Gdiplus.h"

#include <vector>

class CConnectorBase;
class CLink;

struct SchematicHoverState {
    bool linkHovering = false;
    CLink* hoveredLink = nullptr;
    float linkPhase = 0;          // seconds of hover
    Gdiplus::PointF linkPoint;    // where the pointer meets the link, view pixels
    Gdiplus::PointF linkNormal;   // the link's unit normal there
    bool connectorHovering = false;
    bool connectorUsable = false;
    CConnectorBase* hoveredConnector = nullptr;
    float connectorPhase = 0;
    bool connectorMarked = false; // linked already, or an input while a link is dragged
};

struct SchematicDragState {
    bool snappedBack = false;     // drag mode 2: the dragged components were put back
    bool keyboardNudge = false;
    bool panelRepaint = false;
    int hoveredActionIndex = -1;
    Gdiplus::RectF hoveredActionRect; // client pixels
    CInstHandle labelEditTarget;
    int labelEditConnector = -1;
    bool labelHovering = false;
    std::vector<CLinkCandidate> candidates;
    int candidateCount = 0;       // timer 2 counts it up: odd solid, even dashed
    std::vector<CInstHandle> oldSelection;
    Gdiplus::RectF rubberBand;    // view pixels, width and height may be negative
    Gdiplus::RectF panelRubberBand;
    CLink* bentLink = nullptr;
    Gdiplus::PointF linkStart;    // client pixels
    Gdiplus::PointF linkEnd;      // client pixels
    Gdiplus::PointF linkAnchor;   // view pixels: where the link drag started
    Gdiplus::Bitmap* dropPreview = nullptr; // not owned
    bool dropPreviewActive = false;
    bool takenFromToolbox = false; // drag mode 2: the moved components came from the toolbox
    bool linkDropAllowed = true;   // drag mode 3: the link may end where the pointer is
    int resizedEdge = -1;          // drag mode 8: the panel edge's code
    int resizedCorner = 0;         // drag mode 11: the panel item's corner code
};
