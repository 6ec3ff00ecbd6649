#pragma once
// The bitmap components in an engine built in code, with their connector layouts, value
// sources for their inputs, a log of what their outputs send, and PNG images to feed them.
#include "components/gui/draw/ImageEncoders.h"
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Graphics.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

constexpr int kOutputLog = 9170;  // inputs: Trigger x4, View
constexpr int kPainter = 9171;    // input: View; paints a 2x2 square further right each draw
constexpr int kBitmapSource = 9172, kArraySource = 9173, kStringSource = 9174, kNumberSource = 9175;

// Every trigger and draw that reaches it, by input.
class COutputLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override { seen.emplace_back(input, id); }
    int Count(int input) const
    {
        int n = 0;
        for (const auto& s : seen)
            n += s.first == input ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int, CallId>> seen;
};

// Paints draw k's square at (2k, 0), opaque red, and notes the zoom of each draw.
class CPainter : public CInst {
public:
    using CInst::CInst;
    void L2R_Draw(CallId, Gdiplus::Graphics* graphics, float zoom, int, int, int16_t, void*) override
    {
        zooms.push_back(zoom);
        Gdiplus::SolidBrush red(Gdiplus::Color(0xFFFF0000));
        graphics->FillRectangle(&red, Gdiplus::REAL(2 * (zooms.size() - 1)), 0, 2, 2);
    }
    std::vector<float> zooms;
};

// A source of any value for one input; a bitmap array it owns.
class CArraySource : public CInst {
public:
    using CInst::CInst;
    ~CArraySource() override
    {
        for (Gdiplus::Bitmap* b : images)
            delete b;
    }
    BitmapArray* R2L_GetBitmapArray(CallId, int16_t) override { return &images; }
    BitmapArray images;
};

class BitmapBench {
public:
    BitmapBench()
    {
        auto& c = bench.Catalogue();
        c.Define(105, {ctString, ctTrigger, ctTrigger, ctTrigger}, {ctBitmap, ctInt, ctInt});
        c.Define(269, {ctString, ctInt, ctTrigger, ctString, ctTrigger}, {ctBitmapArray, ctTrigger});
        c.Define(280, {ctBitmap, ctInt, ctTrigger, ctString, ctTrigger}, {ctBitmapArray, ctTrigger});
        c.Define(270, {ctBitmapArray, ctInt, ctTrigger}, {ctBitmap, ctTrigger});
        c.Define(282, {ctInt, ctInt, ctFloat, ctTrigger, ctTrigger}, {ctBitmap, ctView, ctTrigger});
        c.Define(278, {ctBitmap, ctFloat, ctTrigger}, {ctBitmap, ctView, ctTrigger});
        c.Define(275, {ctBitmap, ctFloat, ctTrigger}, {ctBitmap, ctTrigger});
        c.Define(281, {ctBitmap, ctTrigger, ctString}, {ctBitmap, ctTrigger});
        c.Define(274, {ctBitmap, ctString, ctTrigger, ctString}, {ctTrigger});
        c.Define(226, {ctBitmap}, {ctInt, ctInt});
        c.Define(375, {ctBitmap, ctInt, ctInt, ctTrigger}, {ctColour});
        c.Define(kOutputLog, {ctTrigger, ctTrigger, ctTrigger, ctTrigger}, {});
        c.Define(kPainter, {ctView}, {});
        c.Define(kBitmapSource, {}, {ctBitmap});
        c.Define(kArraySource, {}, {ctBitmapArray});
        c.Define(kStringSource, {}, {ctString});
        c.Define(kNumberSource, {}, {ctFloat});
    }

    template <class T> T* Make(int typeId) { return bench.Make<T>(typeId); }

    // A log whose input k takes output k of the component (as many as it has, up to 4).
    COutputLog* LogOutputs(CInst* component, int outputs)
    {
        auto* log = bench.Make<COutputLog>(kOutputLog);
        for (int k = 0; k < outputs; ++k)
            Link(component, k, log, k);
        return log;
    }
    CTestValueSource* BitmapInto(CInst* to, int input, Gdiplus::ARGB colour, int w = 4, int h = 3)
    {
        auto* source = Source(kBitmapSource, to, input);
        source->bitmap = SolidBitmap(w, h, colour);
        return source;
    }
    CTestValueSource* TextInto(CInst* to, int input, const char* text)
    {
        auto* source = Source(kStringSource, to, input);
        source->text = text;
        return source;
    }
    CTestValueSource* NumberInto(CInst* to, int input, float number)
    {
        auto* source = Source(kNumberSource, to, input);
        source->number = number;
        return source;
    }
    static void Fire(CInst* component, int input) { component->L2R_TriggerId(component->NextTriggerId(), int16_t(input)); }

    ScopedEngineSettings settings;
    EngineBench bench;

private:
    CTestValueSource* Source(int type, CInst* to, int input)
    {
        auto* source = bench.Make<CTestValueSource>(type);
        Link(source, 0, to, input);
        return source;
    }
};

// The component's own fields as saved, and loaded from bytes of them.
inline std::vector<BYTE> FieldsOf(CInst& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}
inline void LoadFields(CInst& component, const std::vector<BYTE>& bytes, int16_t fileVersion = 100)
{
    ReadArchive(bytes, [&](CArchive& ar) { component.LoadBin(ar, fileVersion); });
}

// PNG bytes of a w x h image of one colour.
inline std::vector<BYTE> SolidPng(int w, int h, Gdiplus::ARGB colour)
{
    return EncodeImage(*SolidBitmap(w, h, colour), CString("png"));
}

inline Gdiplus::ARGB PixelOf(Gdiplus::Bitmap* image, int x, int y)
{
    Gdiplus::Color c;
    return image && image->GetPixel(x, y, &c) == Gdiplus::Ok ? c.GetValue() : 0;
}
