// The code editor's colour pass over 10,000-line texts: DSP code (declarations, then
// statements) and assembler text (every instruction form in turn), coloured and every
// line sliced into runs, against a plain scan of the same text that classes each
// character and finds the line ends. The ratio of the two is what colouring by the
// language's own grammar costs over the least a colourer must do.
// Then a windowless editor's render of 60 coloured lines onto a bitmap (margin, runs, the
// row bitmap) against 60 plain DrawString calls of the same lines in one colour.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/mfc/Cp1252.h"
#include "toolbox/codeeditor/CMultiLineEditor.h"
#include "toolbox/codeeditor/CodeColouring.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Two kinds of text, each built once per process, feed two pairs of benchmarks. In the first pair
// ColourAndSlice and PlainScan walk the same string and report lines per second, so dividing the
// rates gives the cost of colouring. In the second pair the editor and plain DrawString calls put
// the same first 60 DSP lines on bitmaps of equal size. Text building, colouring for the editor
// and character conversion stay outside the timed loops wherever they are not what is measured.
constexpr int kLines = 10000;

std::string DspText()
{
    std::string text = "streamin in0, in1; streamout out0;\r\n";
    // The header line and 1999 declarations make the first 2000 lines; the statements fill the
    // other 8000. The names the statements use, v1 to v6 and w4, are all among those declared
    // here.
    for (int line = 1; line < kLines / 5; ++line)
        text += "float v" + std::to_string(line) + " = 0.5, w" + std::to_string(line) + "[4];\r\n";
    const char* statements[] = {
        "out0 = in0 * v1 + in1 * 0.25;\r\n",
        "v2 = in1 > 0 ? v2 : -v2;\r\n",
        "v3 = sin1(v3 * 0.25) + min(in0, in1);\r\n",
        "w4[2] = v4; v5{0,1} = v5(3) + 1;\r\n",
        "hop(16) { v6 = v6 * 0.99; }\r\n",
    };
    for (int line = kLines / 5; line < kLines; ++line)
        text += statements[line % 5];
    return text;
}

// The instruction lines of the fuzz seeds that hold every instruction form, in turn.
std::string AsmText()
{
    std::vector<std::string> instructions;
    for (const auto& entry : std::filesystem::directory_iterator(CORVANE_COLOUR_ASM_SEEDS)) {
        if (!entry.path().filename().string().starts_with("forms-"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // The files are read as binary, so a line may still end in a carriage return; it is
            // removed because a full line end is appended again below.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Declarations and labels are left out, since the text assembled below brings its own
            // two declarations and a single label.
            if (!line.starts_with("streamin") && !line.starts_with("float") && !line.ends_with(":"))
                instructions.push_back(line);
        }
    }
    std::string text = "streamin v;\r\nfloat w[4];\r\n";
    // Counting starts at 2 for the two declarations and stops one short for the closing label: 2 +
    // 9997 + 1 = 10000 lines. The emptiness test also keeps the modulo from dividing by zero.
    for (int line = 2; line < kLines - 1 && !instructions.empty(); ++line)
        text += instructions[size_t(line) % instructions.size()] + "\r\n";
    return text + "target:";
}

// The colour pass of the code editor: the spans of the text, then the runs of each line.
template <class Colour> void ColourAndSlice(benchmark::State& state, const std::string& text, Colour colour)
{
    const CString code(text.data(), int(text.size()));
    ColourSpanList whole;
    // An untimed pass first proves that the colourer reaches the end, which it reports as -1. Any
    // other result is the position where it stopped, and up to 40 characters from there go into
    // the error message, so a partial pass is not timed as a full one.
    if (const int stop = colour(code, whole); stop != -1) {
        state.SkipWithError(("the text does not colour whole: it stops at " + text.substr(size_t(stop), 40)).c_str());
        return;
    }
    std::vector<ColourSpanList::LineBounds> lines;
    for (auto _ : state) {
        ColourSpanList spans;
        const int result = colour(code, spans);
        // Clearing keeps the capacity, so later iterations do not pay for growing this vector
        // again.
        lines.clear();
        int lineStart = 0;
        const int length = int(text.size());
        // The loop runs one step past the last character so that a final line without a line end
        // is closed too. A text that does end in a line end gets one more, empty line.
        for (int i = 0; i <= length; ++i) {
            if (i == length || text[size_t(i)] == '\r') {
                // Bounds are inclusive at both ends: "ab\r\ncd" gives {0, 1} and {4, 5}, and an
                // empty line starting at 10 gives {10, 9}.
                lines.push_back({lineStart, i - 1});
                lineStart = i + 2;
                // Together with the loop's own increment this steps over the line feed, so every
                // carriage return in the text must be followed by one.
                ++i;
            }
        }
        const std::vector<ColourSpanList> runs = ColourSpanList::SliceLines(spans, lines);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["lines/s"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}

// The class table is filled before timing, leaving one lookup, one count and one comparison per
// character in the loop.
void PlainScan(benchmark::State& state, const std::string& text)
{
    // Letters and "_" 1, digits 2, blanks 3, everything else 0.
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        classes[size_t(c)] = letter ? 1 : (c >= '0' && c <= '9') ? 2 : (c == ' ' || c == '\t') ? 3 : 0;
    }
    for (auto _ : state) {
        std::array<size_t, 4> counts{};
        size_t lines = 0;
        for (const char c : text) {
            // Where char is signed, characters above 127 are negative, and without the cast they
            // would index before the table.
            ++counts[classes[static_cast<unsigned char>(c)]];
            lines += c == '\r';
        }
        // Without these two calls the compiler could drop the scan, as nothing else uses its
        // results.
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines/s"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}

// The first call builds both texts, whichever is asked for, so the seed folder is read even for
// DSP code. Callers fetch the text before their timed loop, and the reference stays valid for
// later calls.
const std::string& TextOf(bool dsp)
{
    static const std::string dspText = DspText();
    static const std::string asmText = AsmText();
    return dsp ? dspText : asmText;
}

int ColourText(bool dsp, const CString& code, ColourSpanList& spans)
{
    return dsp ? ColourDspCode(code, spans) : ColourAsmCode(code, spans);
}

void BM_Colour(benchmark::State& state, bool dsp)
{
    ColourAndSlice(state, TextOf(dsp),
                   [dsp](const CString& code, ColourSpanList& spans) { return ColourText(dsp, code, spans); });
}
BENCHMARK_CAPTURE(BM_Colour, DspCode, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, AsmCode, false)->Unit(benchmark::kMillisecond);

void BM_PlainScan(benchmark::State& state, bool dsp) { PlainScan(state, TextOf(dsp)); }
BENCHMARK_CAPTURE(BM_PlainScan, DspCode, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainScan, AsmCode, false)->Unit(benchmark::kMillisecond);

constexpr int kRenderLines = 60;
constexpr float kRenderZoom = 8; // lines 16 pixels high
constexpr int kRenderWidth = 640, kRenderHeight = kRenderLines * 16;

// The first 60 lines of the DSP text.
std::vector<std::string> RenderedLines()
{
    std::vector<std::string> lines;
    const std::string& text = TextOf(true);
    // The search relies on the text having at least 60 line ends, which the 10,000 lines ensure;
    // otherwise the end would be npos and the next start meaningless.
    for (size_t start = 0; lines.size() < kRenderLines;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Prepares the editor by hand, as it has no window: text first, then the colour runs sliced per
// line, so that the loop times drawing alone.
void BM_RenderToGraphics(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the graphics library does not start");
        return;
    }
    std::string text;
    // Line ends go between lines only, so the editor holds exactly 60 lines and no empty one after
    // them.
    for (const std::string& line : RenderedLines())
        text += (text.empty() ? "" : "\r\n") + line;
    CMultiLineEditor editor(nullptr);
    editor.SetText(text);
    ColourSpanList spans;
    ColourDspCode(CString(text.c_str()), spans);
    std::vector<ColourSpanList::LineBounds> bounds;
    for (size_t start = 0, end = 0; start <= text.size(); start = end + 2) {
        // The last line has no line end, so npos is cut down to the text size; the next start then
        // lies beyond the text and ends the loop.
        end = std::min(text.find("\r\n", start), text.size());
        bounds.push_back({int32_t(start), int32_t(end) - 1});
    }
    editor.GetLineRuns() = ColourSpanList::SliceLines(spans, bounds);
    Gdiplus::Bitmap picture(kRenderWidth, kRenderHeight, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&picture);
    for (auto _ : state)
        editor.RenderToGraphics(g, {0, 0, kRenderWidth, kRenderHeight}, kRenderZoom);
    // The picture is exactly 60 rows of 16 pixels high. If lines were left below it, the rate
    // would count lines that were not drawn.
    if (editor.HasMoreBelow())
        state.SkipWithError("the 60 lines do not fit the picture");
    state.counters["lines/s"] = benchmark::Counter(kRenderLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderToGraphics)->Unit(benchmark::kMicrosecond);

// The baseline draws each line with one call in one colour, without margin or runs.
void BM_PlainDrawString(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the graphics library does not start");
        return;
    }
    std::vector<std::u16string> lines;
    // Conversion to UTF-16 happens here, so the loop times only the drawing calls.
    for (const std::string& line : RenderedLines())
        lines.push_back(cp1252::ToUtf16(line));
    Gdiplus::Bitmap picture(kRenderWidth, kRenderHeight, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&picture);
    // The 16 pixel size matches the row step used in the loop, which puts the last line at 59 * 16
    // = 944 in a picture 960 high.
    const Gdiplus::Font font(u"Courier New", 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    const Gdiplus::SolidBrush ink{Gdiplus::Color(0xFF000000)};
    const Gdiplus::StringFormat format{Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoWrap};
    for (auto _ : state)
        for (size_t i = 0; i < lines.size(); ++i)
            g.DrawString(lines[i].c_str(), INT(lines[i].size()), &font, Gdiplus::PointF(0, float(i) * 16), &format,
                         &ink);
    state.counters["lines/s"] = benchmark::Counter(kRenderLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainDrawString)->Unit(benchmark::kMicrosecond);

} // namespace
