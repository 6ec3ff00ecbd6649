#pragma once
// The parts of a toolbox row, each a graphics object that knows its row: the picture,
// the favourite and add-tag buttons, the tag area, the label, the shortcut key, the
// insert counter and the strip that marks experimental types. Positions are pixels.
#include "components/gui/draw/CGOButton.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"
#include "toolbox/items/CGOToolboxIcons.h"

#include <memory>

class CGOToolboxItem;

class CGOToolboxItemImage : public CGraphicsObj {
public:
    explicit CGOToolboxItemImage(CGOToolboxItem& item) : m_item(item) {}
    int GetTypeId() const override { return 65; }
    // The module's preview, or the component scaled into the rectangle, with the
    // components' shadows off.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    CGOToolboxItem& m_item;
};

// A button whose rectangle is also its icon's; the icon is yellow while checked.
class CGOToolboxItemIconBtn : public CGOButton {
public:
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    const CGOFilledIcon& GetIcon() const { return *m_icon; }

protected:
    CGOToolboxItemIconBtn(CGOToolboxItem& item, std::unique_ptr<CGOFilledIcon> icon);
    CGOToolboxItem& m_item;

private:
    std::unique_ptr<CGOFilledIcon> m_icon;
};

class CGOToolboxItemFavouriteBtn : public CGOToolboxItemIconBtn {
public:
    explicit CGOToolboxItemFavouriteBtn(CGOToolboxItem& item);
    int GetTypeId() const override { return 66; }
};

class CGOToolboxItemAddTagBtn : public CGOToolboxItemIconBtn {
public:
    explicit CGOToolboxItemAddTagBtn(CGOToolboxItem& item);
    int GetTypeId() const override { return 68; }
};

// The tags right to left as small boxes, as many as fit left of the add-tag button.
class CGOToolboxItemTags : public CGraphicsObj {
public:
    explicit CGOToolboxItemTags(CGOToolboxItem& item) : m_item(item), m_addButton(item) {}
    int GetTypeId() const override { return 67; }
    // The add-tag button 10 x 10 at the right edge, vertically centred.
    void SetRect(const Gdiplus::RectF& rect) override;
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    // The add-tag button first, then the area.
    CGraphicsObj* HitTest(const Gdiplus::PointF& point) override;
    CGOToolboxItemAddTagBtn& GetAddButton() { return m_addButton; }
    // How many tags the last draw showed.
    int GetShownTagCount() const { return m_shownTags; }

private:
    CGOToolboxItem& m_item;
    CGOToolboxItemAddTagBtn m_addButton;
    int m_shownTags = 0;
};

// The name, cut to its longest prefix that fits followed by "..." when it does not.
class CGOToolboxItemLabel : public CGraphicsObj {
public:
    explicit CGOToolboxItemLabel(CGOToolboxItem& item) : m_item(item) {}
    int GetTypeId() const override { return 71; }
    // Takes the longest text whose size lies between min and max; when none does, the
    // previous choice stays.
    void Measure(const Gdiplus::Graphics* graphics, const Gdiplus::SizeF& min, const Gdiplus::SizeF& max);
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    // The text of n characters: the whole name for -1 or n at least its length.
    CString TextOf(int chars) const;
    CString GetShownText() const { return TextOf(m_chars); }
    Gdiplus::SizeF GetMeasuredSize() const { return m_size; }

private:
    const Gdiplus::Font* GetFont();

    CGOToolboxItem& m_item;
    std::unique_ptr<Gdiplus::Font> m_font;
    int m_chars = -1;
    Gdiplus::SizeF m_size;
};

// The type's keyboard shortcut in a small dark pill.
class CGOToolboxItemShortcut : public CGraphicsObj {
public:
    explicit CGOToolboxItemShortcut(CGOToolboxItem& item) : m_item(item) {}
    int GetTypeId() const override { return 72; }
    // Visible when set visible and the type has a shortcut key.
    bool IsVisible() const override;
    void Measure(const Gdiplus::Graphics* graphics);
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    Gdiplus::SizeF GetMeasuredSize() const { return m_size; }

private:
    CString KeyText() const;

    CGOToolboxItem& m_item;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::SizeF m_size;
};

// "+n" in a white bubble at the row's top-left corner while more than one copy is due.
class CGOToolboxItemInsertCounter : public CGraphicsObj {
public:
    explicit CGOToolboxItemInsertCounter(CGOToolboxItem& item) : m_item(item) {}
    int GetTypeId() const override { return 73; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    CGOToolboxItem& m_item;
};

// The strip at the row's left edge that marks an experimental type (style 0) or one with
// the marked flag (style 1).
class CGOToolboxItemFlag : public CGraphicsObj {
public:
    explicit CGOToolboxItemFlag(int style) : m_style(style) {}
    int GetTypeId() const override { return 74; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    int GetStyle() const { return m_style; }

private:
    int m_style;
    std::unique_ptr<Gdiplus::Bitmap> m_texture;
    std::unique_ptr<Gdiplus::TextureBrush> m_brush;
};
