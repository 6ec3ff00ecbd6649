#pragma once
// One pooled image with the count of its users. It keeps the image as it is saved (the
// decoded PNG) and a premultiplied copy of it for drawing and comparing.
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"

#include <memory>

class CLMBitmap {
public:
    // Takes the bitmap as its drawing image; no stored image yet.
    explicit CLMBitmap(Gdiplus::Bitmap* drawing);
    // Loaded from an image file when one is there.
    explicit CLMBitmap(const CString& path);
    // A bitmap decoded from a PNG: the stored image, with its drawing copy.
    static std::unique_ptr<CLMBitmap> FromStored(std::unique_ptr<Gdiplus::Bitmap> stored);
    // A pasted image: it is drawn as it is, and stored from a premultiplied copy. Null for
    // an image that failed.
    static std::unique_ptr<CLMBitmap> FromDrawing(std::unique_ptr<Gdiplus::Bitmap> drawing);
    ~CLMBitmap();
    CLMBitmap(const CLMBitmap&) = delete;
    CLMBitmap& operator=(const CLMBitmap&) = delete;

    // Decodes the file, turns it as its orientation tag says and keeps it as a PNG; the
    // file is not held open. Nothing happens when the file is not there.
    void LoadFromFile();
    // Both have drawing images and they look the same.
    bool IsEqual(const CLMBitmap& other) const;

    const CString& GetName() const { return m_name; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetUseCount() const { return m_useCount; }
    void AddUse() { ++m_useCount; }
    // The count after lowering it.
    int ReleaseUse() { return --m_useCount; }
    Gdiplus::Bitmap* GetStoredImage() const { return m_stored.get(); }
    Gdiplus::Bitmap* GetDrawingImage() const { return m_drawing.get(); }

    // Sets the stored image and makes the drawing copy from it.
    void SetStoredImage(std::unique_ptr<Gdiplus::Bitmap> stored);

private:
    CString m_name;
    int m_width = 0;
    int m_height = 0;
    int m_useCount = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_stored;
    std::unique_ptr<Gdiplus::Bitmap> m_drawing;
};

// The PNG bytes of an image; empty when it cannot be encoded.
std::vector<BYTE> EncodePng(const Gdiplus::Image& image);
