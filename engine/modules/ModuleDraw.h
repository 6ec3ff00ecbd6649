#pragma once
// A module drawn as one item of its parent's schematic: the grey body, its front panel
// inside the body, the face of a module without a panel, the properties button, the
// wireless mark, the export and shared-number marks, the error tab, the name label and
// the connectors. (x, y) is the module's position in grid units, zoom the pixels per grid
// unit; clip is the window area being painted (pixels) or null. UI thread, under the
// engine's GUI mutex.
#include "engine/protocol/ProtocolTypes.h"

void DrawModule(CInstCustom* module, Gdiplus::Graphics* graphics, float x, float y, float zoom,
                const Gdiplus::RectF* clip);
// The name tags of a module without a panel, in the body's pixel box.
void DrawModuleFace(CInstCustom* module, Gdiplus::Graphics* graphics, float left, float top,
                    float width, float height, float zoom);
// The mark of a module's wireless outputs at a pixel point: green when active, else grey.
void DrawWirelessMark(CInstCustom* module, Gdiplus::Graphics* graphics, const Gdiplus::PointF& point,
                      float zoom, bool active);

// Off while the toolbox renders module images: no name labels.
void SetModuleLabelsShown(bool shown);
bool AreModuleLabelsShown();

// What module drawing takes from the drawing components, which join later: the name label
// above a component and the deliverable's texture bitmaps (6001 outlines modules excluded
// from export, 6020 modules with an error inside). Installed once on the UI thread; the
// default draws no label and has no bitmaps, so the outlines are drawn in plain colours.
class ModuleDrawServices {
public:
    virtual ~ModuleDrawServices() = default;
    virtual void DrawComponentLabel(Gdiplus::Graphics* graphics, const CString& name, float x, float y,
                                    float width, float zoom);
    virtual Gdiplus::Bitmap* GetResourceBitmap(int id);
};
ModuleDrawServices& GetModuleDrawServices();
// Null puts the default back; returns those replaced, or null for the default.
ModuleDrawServices* SetModuleDrawServices(ModuleDrawServices* services);
