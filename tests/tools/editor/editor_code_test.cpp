// The code editors of the schematic as a user works them through corvane_editor: a click
// in a code component's or a multi-line text's area opens the editing window, typing
// goes into it, a click elsewhere ends the edit as one undoable step; what the saved
// container holds and what the picture shows.
#include "EditorProgramSupport.h"
#include "EditContainers.h"
#include "EngineClasses.h"

#include "components/gui/controls/CInstMultiLineEdit.h"
#include "codegen/dsp/TranslateDspCode.h"
#include "components/gui/controls/CMultiLineEditStateData.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/component/CInstRubyEdit.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "toolbox/codeeditor/CodeColouring.h"
#include "tools/editor/EditorDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

// The component at grid square (10, 10); the editor shows the module at 8 pixels a
// square, so a code component's area (20 by 18 squares from x 11) covers pixels 88..247
// by 80..223 of the 320 x 200 window, and a multi-line text's (10 by 14) 88..167 by 80..191.
constexpr int kAt = 10;
constexpr int kZoom = 8;

std::string WriteCodeContainer(const ScratchFolder& folder, const std::string& name, int type, const char* text)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        CInst* component = CreateInExample(example, type, kAt, kAt);
        CMultiLineStateData state;
        state.text = text;
        if (auto* code = dynamic_cast<IEmbeddedEditor*>(component); code && code->ApplyCodeState(state))
            return;
        if (component) {
            CMultiLineEditStateData data(state);
            component->SetData(&data);
        }
    });
}

bool Holds(const std::vector<uint8_t>& stream, const std::string& text)
{
    return std::search(stream.begin(), stream.end(), text.begin(), text.end()) != stream.end();
}

std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const std::string& png)
{
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

uint32_t PixelAt(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color c;
    picture.GetPixel(x, y, &c);
    return c.GetValue();
}

// Whether the pixel lies between white and the colour, at least halfway to the colour: the
// ink of a character of that colour, smoothed at its edges.
bool Tinted(uint32_t pixel, uint32_t colour)
{
    double reach = -1;
    for (const int shift : {16, 8, 0}) {
        const int p = int(pixel >> shift & 0xFF), c = int(colour >> shift & 0xFF);
        if (c == 255) {
            if (p < 250)
                return false;
            continue;
        }
        const double t = double(255 - p) / double(255 - c);
        if (reach >= 0 && std::abs(t - reach) > 0.15)
            return false;
        reach = reach < 0 ? t : reach;
    }
    return reach >= 0.5 && reach <= 1.05;
}

// The colours found in a rectangle of the picture.
std::set<uint32_t> ColoursIn(Gdiplus::Bitmap& picture, int left, int top, int right, int bottom)
{
    std::set<uint32_t> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            colours.insert(PixelAt(picture, x, y));
    return colours;
}

// A code component of `type` with the text whose output 0 feeds a multi-line text's input
// at grid square (40, 10).
std::string WriteLinkedCodeContainer(const ScratchFolder& folder, int type, const char* text)
{
    return WriteEditModuleContainer(folder, "linked.cvx", [&](ExampleSchematic& example) {
        CInst* code = CreateInExample(example, type, kAt, kAt);
        CMultiLineStateData state;
        state.text = text;
        if (auto* editor = dynamic_cast<IEmbeddedEditor*>(code))
            editor->ApplyCodeState(state);
        CInst* shown = CreateInExample(example, CInstMultiLineEdit::kTypeId, 40, kAt);
        example.module->AddLink(code, 0, shown, 0);
    });
}

// What a saved container holds once read back: the module's own error mark and the text of
// its multi-line text, if it has one.
struct SavedModule {
    bool errorMarked = false;
    std::string shownText;
};

SavedModule ReadSavedModule(const std::string& container)
{
    RegisterEngineClassesOnce();
    CSynth synth;
    EditorDocument document;
    document.Load(container, synth);
    SavedModule saved;
    if (const CInstCustom* root = document.Root()) {
        saved.errorMarked = root->IsErrorMarked();
        for (CInst* component : root->GetContainedComponents())
            if (const auto* text = dynamic_cast<CInstMultiLineEdit*>(component))
                saved.shownText = text->GetState().text.GetString();
    }
    return saved;
}

class EditorCode : public ::testing::Test {
protected:
    // The script played on the input, headless or under Xvfb, saving to saved.cvx and
    // drawing picture.png.
    bool Play(const std::string& input, const std::string& script, const std::string& size = "320x200",
              const std::string& answers = "", bool headless = true)
    {
        WriteText(folder / "script.txt", script + "save " + std::string(folder / "saved.cvx") + "\n");
        std::vector<std::string> words = {input, "--size", size, "--script", folder / "script.txt",
                                          "--png", folder / "picture.png"};
        if (headless)
            words.push_back("--headless");
        if (!answers.empty()) {
            WriteText(folder / "answers.txt", answers);
            words.insert(words.end(), {"--answers", folder / "answers.txt"});
        }
        const Outcome o = RunIn(folder, CORVANE_EDITOR, words);
        EXPECT_EQ(o.exit, 0) << o.err;
        return o.exit == 0;
    }
    std::vector<uint8_t> Saved() { return StreamOf(folder / "saved.cvx"); }

    ScratchFolder folder{"corvane-editor-code"};
};

} // namespace

TEST_F(EditorCode, TypingInADspCodeComponentIsOneUndoStepSavedAndColoured)
{
    const std::string input = WriteCodeContainer(folder, "code.cvx", CInstStreamCode::kDspTypeId, "");
    const std::string edit = "click 120,90\ntype \"streamout y;\"\nkey Return\ntype \"y = 0.5;\"\nclick 20,20\n"
                             "wait 100 1\n";
    const std::string typed = "streamout y;\r\ny = 0.5;";

    ASSERT_TRUE(Play(input, edit));
    EXPECT_TRUE(Holds(Saved(), typed));
    // The text's own colours, line by line, in the picture of the component's area.
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(folder / "picture.png");
    ASSERT_TRUE(picture);
    ColourSpanList spans;
    ASSERT_EQ(ColourDspCode(CString(typed.c_str()), spans), -1);
    const int lineHeight = 2 * kZoom;
    const int firstLineEnd = int(std::string("streamout y;").size());
    for (const ColourSpan& span : spans) {
        const int row = span.First > firstLineEnd ? 1 : 0;
        const std::set<uint32_t> shown = ColoursIn(*picture, 88, 80 + row * lineHeight, 248, 80 + (row + 1) * lineHeight);
        const uint32_t argb = 0xFF000000u | (span.Colour & 0xFFu) << 16 | (span.Colour & 0xFF00u) |
                              (span.Colour >> 16 & 0xFFu);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](uint32_t p) { return Tinted(p, argb); }))
            << "span " << span.First << ".." << span.Last;
    }

    // The edit is one step: undone, the container holds no typed text; and the edit made
    // nothing else undoable before it.
    ASSERT_TRUE(Play(input, edit + "undo 1\n"));
    EXPECT_FALSE(Holds(Saved(), "streamout"));
    ASSERT_TRUE(Play(input, edit + "undo 1\nredo 1\n"));
    EXPECT_TRUE(Holds(Saved(), typed));

    // The same keys on a real display.
    REQUIRE_XVFB(SharedXvfbServer());
    ASSERT_TRUE(Play(input, edit, "320x200", "", false));
    EXPECT_TRUE(Holds(Saved(), typed));
    ASSERT_TRUE(Play(input, edit + "undo 1\n", "320x200", "", false));
    EXPECT_FALSE(Holds(Saved(), "streamout"));
}

TEST_F(EditorCode, TheTypedCodesTranslationGoesDownOutputZero)
{
    const std::string input = WriteLinkedCodeContainer(folder, CInstStreamCode::kDspTypeId, "");
    const std::string typed = "streamout y;\r\ny = 0.5;";
    ASSERT_TRUE(Play(input, "click 120,90\ntype \"streamout y;\"\nkey Return\ntype \"y = 0.5;\"\nclick 20,20\n"
                            "wait 100 1\n", "640x480"));
    // The multi-line text stores what reached it; the code component stores its own text
    // and its image, not the translation.
    const DspTranslation translation = TranslateDspCode(CString(typed.c_str()));
    ASSERT_TRUE(translation.ok);
    EXPECT_TRUE(Holds(Saved(), translation.text.GetString()));
    EXPECT_EQ(ReadSavedModule(folder / "saved.cvx").shownText, std::string(translation.text.GetString()));
}

TEST_F(EditorCode, AnUnparsableOrUnassemblableTextOutlinesTheComponentAndMarksItsModule)
{
    const struct {
        int type;
        const char* text;
        uint32_t edge; // the pixel on the body's left edge; 0: the error outline
    } rows[] = {
        {CInstStreamCode::kDspTypeId, "streamout y;", 0xFF000060},
        {CInstStreamCode::kDspTypeId, "streamout y; y = ;", 0},
        {CInstStreamCode::kAsmTypeId, "stage2; cdq;", 0xFF006000},
        // The colouring accepts an undefined label; the compile's mark stays all the same.
        {CInstStreamCode::kAsmTypeId, "stage2; jmp there;", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string input = WriteCodeContainer(folder, "code.cvx", row.type, "");
        ASSERT_TRUE(Play(input, std::string("click 120,90\ntype \"") + row.text + "\"\nclick 20,20\nwait 100 1\n"));
        const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(folder / "picture.png");
        ASSERT_TRUE(picture);
        const uint32_t body = row.type == CInstStreamCode::kDspTypeId ? 0xFF000060 : 0xFF006000;
        if (row.edge)
            EXPECT_EQ(PixelAt(*picture, kAt * kZoom, 150), row.edge);
        else
            EXPECT_NE(PixelAt(*picture, kAt * kZoom, 150), body);
        EXPECT_EQ(ReadSavedModule(folder / "saved.cvx").errorMarked, row.edge == 0);
    }
}

TEST_F(EditorCode, AMultiLineTextTakesTheCaretAtTheClickAndIsOneUndoStep)
{
    const std::string input = WriteCodeContainer(folder, "text.cvx", CInstMultiLineEdit::kTypeId, "ab");
    // The caret lands between "a" and "b" (10 pixels a character at zoom 8 after a half
    // character's margin): the typed letter goes there.
    ASSERT_TRUE(Play(input, "click 98,86\ntype \"X\"\nclick 20,20\nwait 100 1\n"));
    EXPECT_TRUE(Holds(Saved(), "aXb"));
    ASSERT_TRUE(Play(input, "click 98,86\ntype \"X\"\nclick 20,20\nwait 100 1\nundo 1\n"));
    EXPECT_TRUE(Holds(Saved(), "ab"));
    EXPECT_FALSE(Holds(Saved(), "aXb"));
    // Opened and left unchanged: no step, so the undo finds nothing.
    WriteText(folder / "script.txt", "click 98,86\nclick 20,20\nwait 100 1\nundo 1\n");
    const Outcome o = RunIn(folder, CORVANE_EDITOR, {input, "--headless", "--size", "320x200", "--script",
                                                     folder / "script.txt"});
    EXPECT_NE(o.exit, 0);
    EXPECT_NE(o.err.find("there is no edit left to undo"), std::string::npos) << o.err;
}


TEST_F(EditorCode, ARubyComponentsCodeViewShowsTheCodeAndItsResultAsOneUndoStep)
{
    const std::string input = WriteCodeContainer(folder, "ruby.cvx", CInstRubyEdit::kTypeId, "");
    const auto typed = [&](const std::string& code) {
        EXPECT_TRUE(Play(input, "click 100,85\ntype \"" + code + "\"\nclick 20,20\nwait 100 1\n", "640x480"));
        return ReadPicture(folder / "picture.png");
    };
    const std::unique_ptr<Gdiplus::Bitmap> answer = typed("42");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(Holds(Saved(), "42"));
    // The code in the code view's first row.
    EXPECT_GT(ColoursIn(*answer, 88, 80, 200, 80 + 2 * kZoom).size(), 2u);
    // The result in the status area below (from y 240, left of the ON tab): 42 in its dark
    // grey, nothing darker.
    const std::set<uint32_t> result = ColoursIn(*answer, 90, 240, 380, 275);
    EXPECT_TRUE(std::any_of(result.begin(), result.end(), [](uint32_t p) { return Tinted(p, 0xFF404040); }));
    EXPECT_TRUE(std::none_of(result.begin(), result.end(), [](uint32_t p) { return (p & 0xFF) < 0x38; }));

    ASSERT_TRUE(Play(input, "click 100,85\ntype \"42\"\nclick 20,20\nwait 100 1\nundo 1\n"));
    EXPECT_FALSE(Holds(Saved(), "42"));
}

TEST_F(EditorCode, ARubySnippetFromTheButtonIsOneMoreUndoStep)
{
    const std::string input = WriteCodeContainer(folder, "ruby.cvx", CInstRubyEdit::kTypeId, "");
    const fs::path snippets = fs::path(folder / "home") / "data" / "Corvane" / "Snippets";
    fs::create_directories(snippets);
    WriteText((snippets / "Answer.txt").string(), "answer = 6 * 7");
    // "42" typed and left, then the snippet chosen from the button's menu (top right of the
    // 40 x 25 box at (10, 10)) and its editing window left unchanged.
    const std::string edit = "click 100,85\ntype \"42\"\nclick 20,20\nwait 100 1\n"
                             "menu \"Answer\"\nclick 390,83\nclick 20,20\nwait 100 1\n";
    const struct {
        int undos;
        bool typed, snippet;
    } rows[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.undos);
        ASSERT_TRUE(Play(input, edit + (row.undos ? "undo " + std::to_string(row.undos) + "\n" : ""), "640x480"));
        EXPECT_EQ(Holds(Saved(), "42"), row.typed);
        EXPECT_EQ(Holds(Saved(), "answer = 6 * 7"), row.snippet);
    }
    WriteText(folder / "script.txt", edit + "undo 3\n");
    const Outcome o = RunIn(folder, CORVANE_EDITOR, {input, "--headless", "--size", "640x480", "--script",
                                                     folder / "script.txt"});
    EXPECT_NE(o.err.find("there is no edit left to undo"), std::string::npos) << o.err;
}

TEST_F(EditorCode, TheSnippetButtonSlidesIntoTheFrameAsTheEditorOpensAndBackAsItCloses)
{
    const std::string input = WriteCodeContainer(folder, "ruby.cvx", CInstRubyEdit::kTypeId, "");
    // The button's part below the box's top edge (the 40 x 25 box at (10, 10)), where the
    // slide shows it over the editing window's corner; each step of the slide is a frame of
    // its timer, which the script's clock drives.
    const auto shot = [&](const std::string& name) {
        return "png-screen \"" + std::string(folder / name) + "\" 0,0 640x480\n";
    };
    // A frame after the editor opened, two more, the end; a frame after it closed, nine
    // more, the end.
    ASSERT_TRUE(Play(input,
                     "click 100,85\nadvance 15\n" + shot("0.png") + "advance 30\n" + shot("1.png") +
                         "advance 1000\n" + shot("2.png") + "click 20,20\nadvance 20\n" + shot("3.png") +
                         "advance 135\n" + shot("4.png") + "advance 1000\n" + shot("5.png"),
                     "640x480"));
    std::vector<int> shown;
    for (const char* name : {"0.png", "1.png", "2.png", "3.png", "4.png", "5.png"}) {
        const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(folder / name);
        ASSERT_TRUE(picture) << name;
        int count = 0;
        for (int y = 80; y < 90; ++y)
            for (int x = 384; x < 396; ++x)
                count += PixelAt(*picture, x, y) == 0xFF600000u;
        shown.push_back(count);
    }
    EXPECT_GT(shown[0], shown[1]) << "going up";
    EXPECT_GT(shown[1], 0);
    EXPECT_EQ(shown[2], 0) << "hidden while the editor is open";
    EXPECT_EQ(shown[3], 0) << "a frame into coming back from hidden";
    EXPECT_GT(shown[4], 0) << "coming down";
    EXPECT_GT(shown[5], shown[4]);
    EXPECT_GT(shown[5], shown[0]) << "back where it stood, all of it shown";
}

TEST_F(EditorCode, FindAndReplaceInTheEditingWindowTakeTheirAnswersAndEndAsOneStep)
{
    const std::string input = WriteCodeContainer(folder, "text.cvx", CInstMultiLineEdit::kTypeId, "one two one");
    // Replace all in one step, then find the word and type over it.
    ASSERT_TRUE(Play(input, "click 98,86\nctrl+key h\nctrl+key Home\nctrl+key f\ntype \"2\"\nclick 20,20\nwait 100 1\n",
                     "320x200", "replace \"one\" \"1\" all\nfind \"two\" word\n"));
    EXPECT_TRUE(Holds(Saved(), "1 2 1"));
    ASSERT_TRUE(Play(input, "click 98,86\nctrl+key h\nclick 20,20\nwait 100 1\nundo 1\n", "320x200",
                     "replace \"one\" \"1\" all\n"));
    EXPECT_TRUE(Holds(Saved(), "one two one"));

    // The control keys as a real display gives them.
    REQUIRE_XVFB(SharedXvfbServer());
    ASSERT_TRUE(Play(input, "click 98,86\nctrl+key h\nctrl+key Home\nctrl+key f\ntype \"2\"\nclick 20,20\nwait 100 1\n",
                     "320x200", "replace \"one\" \"1\" all\nfind \"two\" word\n", false));
    EXPECT_TRUE(Holds(Saved(), "1 2 1"));
}
