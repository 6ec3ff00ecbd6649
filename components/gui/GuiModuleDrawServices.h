#pragma once
// What the engine's module drawing takes from the drawing components: the name label
// above a module and the outline textures of modules left out of the export and of
// modules with an error inside.
#include "engine/modules/ModuleDraw.h"

#include "platform/gdiplus/Image.h"

#include <map>
#include <memory>

class CGuiModuleDrawServices : public ModuleDrawServices {
public:
    void DrawComponentLabel(Gdiplus::Graphics* graphics, const CString& name, float x, float y,
                            float width, float zoom) override;
    // Made on first use and kept, since texture brushes are made from it at every paint;
    // null for an id without a texture.
    Gdiplus::Bitmap* GetResourceBitmap(int id) override;

private:
    std::map<int, std::unique_ptr<Gdiplus::Bitmap>> m_textures;
};

// Makes these the services module drawing uses, for the rest of the process. UI thread,
// with the drawing library started.
void InstallModuleDrawServices();
