#pragma once
// The parts of a standard primitive's glyph: its title (a white header with the caption
// and, for the types built only for 32-bit hosts, a "32" badge), the labels of its
// connector rows and the labels over groups of rows. Rows are 2 grid units apart and the
// first row's label starts 2.2 units below the body's top.
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOSingleLineText.h"

#include <memory>

class CGOStdPrimitiveTitle : public CGraphicsObj {
public:
    static constexpr float kHeight = 1.5f;

    CGOStdPrimitiveTitle(const Gdiplus::RectF& rect, const CString& text, bool noBadge);
    int GetTypeId() const override { return 27; }
    // The height is always 1.5.
    void SetRect(const Gdiplus::RectF& rect) override;
    // The caption's extent with room for the margins (and the badge).
    Gdiplus::SizeF GetExtent(const Gdiplus::Graphics* graphics) const override;
    // Sets the header's colour with its own; the caption keeps its colour.
    bool SetColour(Gdiplus::ARGB colour) override;
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    CGORoundRectFilled m_header;
    CGOSingleLineText m_caption;
    bool m_noBadge;
};

// A connector label's common part: the text drawn over a decoration.
class CGOStdPrimitiveLabelBase : public CGraphicsObj {
public:
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
    Gdiplus::SizeF GetExtent(const Gdiplus::Graphics* graphics) const override;
    // The shape behind the text, filled with the object's colour.
    virtual void DrawDecoration(Gdiplus::Graphics* graphics, float zoom,
                                const Gdiplus::PointF& offset) = 0;
    CGOSingleLineText& Text() { return m_text; }

protected:
    CGOStdPrimitiveLabelBase(const CString& text, int styleCode, float extraWidth);
    // Colours, alignment and the construction rectangle of a subclass.
    void Place(Gdiplus::ARGB decoration, Gdiplus::ARGB textColour, int alignment,
               const Gdiplus::RectF& rect);
    // The bar with its right (or left) end a half circle.
    void FillBar(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset,
                 bool roundRight) const;

    CGOSingleLineText m_text;

private:
    float m_extraWidth;
};

class CGOStdPrimitiveLabel : public CGOStdPrimitiveLabelBase {
public:
    int GetTypeId() const override { return 24; }
    int GetConnectorIndex() const { return m_index; }
    float GetLayoutValue() const { return m_layout; }

protected:
    CGOStdPrimitiveLabel(int index, const CString& text, float layout);

private:
    int m_index;
    float m_layout; // kept for the catalogue; the label does not use it
};

class CGOStdPrimitiveInputLabel : public CGOStdPrimitiveLabel {
public:
    CGOStdPrimitiveInputLabel(int index, const CString& text, float layout);
    int GetTypeId() const override { return 25; }
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawDecoration(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

class CGOStdPrimitiveOutputLabel : public CGOStdPrimitiveLabel {
public:
    CGOStdPrimitiveOutputLabel(int index, const CString& text, float layout);
    int GetTypeId() const override { return 26; }
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawDecoration(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

class CGOStdPrimitiveGroupLabel : public CGOStdPrimitiveLabelBase {
public:
    int GetTypeId() const override { return 21; }
    int GetFirstIndex() const { return m_first; }
    int GetCount() const { return m_count; }

protected:
    CGOStdPrimitiveGroupLabel(int first, int count, const CString& text);

private:
    int m_first;
    int m_count;
};

class CGOStdPrimitiveInputGroupLabel : public CGOStdPrimitiveGroupLabel {
public:
    CGOStdPrimitiveInputGroupLabel(int first, int count, const CString& text);
    int GetTypeId() const override { return 22; }
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawDecoration(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

class CGOStdPrimitiveOutputGroupLabel : public CGOStdPrimitiveGroupLabel {
public:
    CGOStdPrimitiveOutputGroupLabel(int first, int count, const CString& text);
    int GetTypeId() const override { return 23; }
    void SetRect(const Gdiplus::RectF& rect) override;
    void DrawDecoration(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};
