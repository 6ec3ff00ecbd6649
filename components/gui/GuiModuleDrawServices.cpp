/*
 * Gives module drawing its name labels and a cache of textures by id. The cache keeps ownership of
 * the bitmaps it returns, so a caller must not delete them.
 */
#include "components/gui/GuiModuleDrawServices.h"

#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/TextureResources.h"

void CGuiModuleDrawServices::DrawComponentLabel(Gdiplus::Graphics* graphics, const CString& name,
                                                float x, float y, float width, float zoom)
{
    ::DrawComponentLabel(graphics, name, Gdiplus::PointF(x, y), width, zoom);
}

Gdiplus::Bitmap* CGuiModuleDrawServices::GetResourceBitmap(int id)
{
    // The result is stored even when it is null, so an id without a texture is tried only once.
    auto found = m_textures.find(id);
    if (found == m_textures.end())
        found = m_textures.emplace(id, CreateTextureBitmap(id)).first;
    return found->second.get();
}

void InstallModuleDrawServices()
{
    // Never destroyed: module drawing may run until the process ends.
    static CGuiModuleDrawServices* const services = new CGuiModuleDrawServices;
    // A second call sets the same object again, so textures already made are kept.
    SetModuleDrawServices(services);
}
