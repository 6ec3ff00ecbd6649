// The code component's colouring through the real code editor: the colour pass marks the
// line where the colouring stops and clears only the mark it set, so a text that colours
// but does not assemble keeps the compile's mark; the code area drawn through the editor.
#include "engine/protocol/IMultiLineEditor.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"
#include "toolbox/codeeditor/CMultiLineEditor.h"
#include "toolbox/codeeditor/MultiLineEditorFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kErrorMark0 = 1;

class ColouringBench : public ModuleBench {
public:
    ColouringBench()
    {
        Catalogue().Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
        Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        Catalogue().Register<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
        Catalogue().Register<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    }
    CInstStreamCode* Code(const char* text, int type)
    {
        auto* code = Create<CInstStreamCode>(type);
        CMultiLineStateData state;
        state.text = text;
        code->ApplyEditState(state);
        return code;
    }
};

// The lines carrying error mark 0 in the editor.
std::string MarkedLines(CMultiLineEditor& editor)
{
    std::string lines;
    for (int line = 0; line < editor.Text().GetLineCount(); ++line)
        if (editor.Text().GetLineFlags(line) & kErrorMark0)
            lines += std::to_string(line) + " ";
    return lines;
}

} // namespace

TEST(CodeComponentColouring, ThePassMarksWhereTheColouringStopsAndClearsOnlyItsOwnMark)
{
    ColouringBench bench;
    const struct {
        const char* what;
        int type;
        const char* compiled; // the text the component compiled
        const char* edited;   // the text the editor colours, not compiled
        bool marked;
        std::string lines;
    } rows[] = {
        {"a DSP text that stops on its second line", CInstStreamCode::kDspTypeId, "streamout y;",
         "streamout y;\r\ny = ;", true, "1 "},
        {"the pass's own mark goes when the text colours again", CInstStreamCode::kDspTypeId, "streamout y;",
         "streamout y;\r\ny = 0.5;", false, ""},
        {"an assembler text that stops on its first line", CInstStreamCode::kAsmTypeId, "stage2; cdq;",
         "movaps xmm0, xmm1", true, "0 "},
        // Colours, but does not assemble: the compile's mark stays, on the compile's line.
        {"an undefined label keeps the compile's mark", CInstStreamCode::kAsmTypeId,
         "stage2;\r\ncdq;\r\njmp there;", "stage2;\r\ncdq;\r\njmp there;", true, "2 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CInstStreamCode* code = bench.Code(row.compiled, row.type);
        CMultiLineEditor editor(code);
        CMultiLineStateData state;
        state.text = row.edited;
        editor.RestoreState(state);
        editor.Recolour();
        EXPECT_EQ(code->IsErrorMarked(), row.marked);
        EXPECT_EQ(MarkedLines(editor), row.lines);
        EXPECT_FALSE(editor.GetLineRuns().empty());
        // Coloured again after a fix, the pass's mark goes and a compile's stays.
        state.text = row.compiled;
        editor.RestoreState(state);
        editor.Recolour();
        const bool compileFailed = row.lines == "2 ";
        EXPECT_EQ(code->IsErrorMarked(), compileFailed);
    }
}

TEST(CodeComponentColouring, TheCodeAreaShowsTheTextThroughTheFactorysEditor)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ColouringBench bench;
    CInstStreamCode* code = bench.Code("streamout y;", CInstStreamCode::kDspTypeId);
    Gdiplus::Bitmap plain(200, 200, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Bitmap drawn(200, 200, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&plain);
        code->Draw(&g, 0, 1, 8, 0); // no factory: the area stays white
    }
    InstallMultiLineEditorFactory();
    CInstStreamCode* shown = bench.Code("streamout y;", CInstStreamCode::kDspTypeId);
    {
        Gdiplus::Graphics g(&drawn);
        shown->Draw(&g, 0, 1, 8, 0);
    }
    SetMultiLineEditorFactory(nullptr);
    int inked = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 168; ++x) {
            Gdiplus::Color a, b;
            plain.GetPixel(x, y, &a);
            drawn.GetPixel(x, y, &b);
            EXPECT_EQ(a.GetValue(), 0xFFFFFFFFu) << x << "," << y;
            inked += b.GetValue() != 0xFFFFFFFFu;
        }
    EXPECT_GT(inked, 20) << "the first line's characters";
    // The body in the DSP kind's colour left of the area.
    Gdiplus::Color body;
    drawn.GetPixel(4, 50, &body);
    EXPECT_EQ(body.GetValue(), 0xFF000060u);
}
