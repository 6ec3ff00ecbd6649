// The editor program's script and answers files, parsed alone: every verb's words, and
// the numbered error of each kind of bad line.
#include "platform/win/MessageBox.h"
#include "tools/editor/EditorAnswers.h"
#include "tools/editor/EditorOptions.h"
#include "tools/editor/EditorExit.h"
#include "tools/hostcommon/EditorScript.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a text expected to hold exactly one statement. The count is checked with EXPECT because
// ASSERT needs a void function, so after a failed check the body still runs; the empty case
// returns a default ScriptLine rather than calling front() on an empty vector, which is undefined.
// A ScriptError is not caught here and so fails the calling test.
ScriptLine One(const std::string& text)
{
    const std::vector<ScriptLine> lines = ParseEditorScript(text);
    EXPECT_EQ(lines.size(), 1u) << text;
    return lines.empty() ? ScriptLine() : lines.front();
}

// Turns the parser's exception into a string the tables below can compare. A text that parses
// gives "(parsed)", which begins with none of the expected messages, so a bad line that gets
// accepted shows up as a mismatch. An exception of another type passes through and fails the test.
std::string ErrorOf(const std::string& text)
{
    try {
        ParseEditorScript(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(parsed)";
}

} // namespace

TEST(EditorScript, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers)
{
    // Counted out: 1 is the comment, 2 is empty, 3 the move, 4 a lone carriage return, 5 the
    // indented advance ending in CR LF, 6 the key without a final newline. Skipped lines still
    // count, so the three statements report 3, 5 and 6.
    const std::vector<ScriptLine> lines =
        ParseEditorScript("# a script\n\nmove 1,2   # to the corner\n\r\n  advance 30000\r\nkey Escape");
    // ASSERT rather than EXPECT, since the lines below index the vector and would read past its
    // end if fewer statements came back.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].verb, ScriptVerb::Move);
    EXPECT_EQ(lines[0].points.front(), (ScriptPoint{"", 1, 2}));
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].count, 30000);
    EXPECT_EQ(lines[2].number, 6);
    // The cast gives both sides one unsigned type, so the comparison does not mix signed and
    // unsigned.
    EXPECT_EQ(lines[2].keysym, uint64_t(XK_Escape));
}

TEST(EditorScript, PointerVerbsTakeTheirPointsButtonsModifiersAndSteps)
{
    const ScriptLine click = One("ctrl+shift+click 10,20 right");
    EXPECT_EQ(click.verb, ScriptVerb::Click);
    // Modifiers are a bit set. Comparing the whole value, not testing single bits, also proves
    // that no other modifier was set.
    EXPECT_EQ(click.modifiers, unsigned(kScriptCtrl | kScriptShift));
    EXPECT_EQ(click.button, ScriptButton::Right);

    // The word before the colon goes into the point as its window name, and a point without one
    // has an empty name. With no button word the press uses the left button.
    const ScriptLine press = One("press toolbox:3,4");
    EXPECT_EQ(press.points.front(), (ScriptPoint{"toolbox", 3, 4}));
    EXPECT_EQ(press.button, ScriptButton::Left);

    // The order is two points, button, steps. The minus in -5,9 belongs to the coordinate, so a
    // drag may end at a negative position.
    const ScriptLine drag = One("alt+drag 1,1 -5,9 middle 4");
    EXPECT_EQ(drag.points.size(), 2u);
    EXPECT_EQ(drag.points[1], (ScriptPoint{"", -5, 9}));
    EXPECT_EQ(drag.button, ScriptButton::Middle);
    EXPECT_EQ(drag.count, 4);
    // Button and steps can each be left out. A number straight after the points is read as the
    // steps, not as a bad button name, and without a number the default count applies.
    EXPECT_EQ(One("drag 1,1 2,2 7").count, 7);
    EXPECT_EQ(One("drag 1,1 2,2").count, kScriptDefaultDragSteps);

    // The wheel's notches come before its point, and their sign is kept in count.
    const ScriptLine wheel = One("wheel -3 5,5");
    EXPECT_EQ(wheel.count, -3);
    EXPECT_EQ(One("double-click 0,0").verb, ScriptVerb::DoubleClick);
}

TEST(EditorScript, TheOtherVerbsTakeTheirWords)
{
    // Without the C++ escaping the script line is type "a \"b\"\\", and its text comes out as the
    // six characters a, space, quote, b, quote, backslash.
    EXPECT_EQ(One("type \"a \\\"b\\\"\\\\\"").text, "a \"b\"\\");
    // A # inside quotes is part of the text and starts no comment. The form of the word picks the
    // kind of menu choice: quoted is an item's text, a bare number its id, the bare word cancel a
    // dismissal.
    const ScriptLine byText = One("menu \"Delete # all\"");
    EXPECT_EQ(byText.menu.kind, ScriptMenuChoice::Kind::Text);
    EXPECT_EQ(byText.menu.text, "Delete # all");
    EXPECT_EQ(One("menu 17005").menu.id, 17005u);
    EXPECT_EQ(One("menu cancel").menu.kind, ScriptMenuChoice::Kind::Cancel);
    const ScriptLine wait = One("wait 101 3");
    EXPECT_EQ(wait.timer, 101u);
    EXPECT_EQ(wait.count, 3);
    // A file name needs quotes when it contains a space; a plain one such as b.cvx can stand bare.
    EXPECT_EQ(One("png \"out file.png\"").text, "out file.png");
    EXPECT_EQ(One("save b.cvx").text, "b.cvx");
    // Undo without a number means one step, though an explicit 0 is refused in the table of bad
    // lines.
    EXPECT_EQ(One("undo").count, 1);
    EXPECT_EQ(One("redo 2").count, 2);
    EXPECT_EQ(One("shift+keyup a").verb, ScriptVerb::KeyUp);
    EXPECT_EQ(One("focus-away").verb, ScriptVerb::FocusAway);
    EXPECT_EQ(One("print-clipboard").verb, ScriptVerb::PrintClipboard);
    // The script holds a backslash and an n, which the parser turns into one newline character at
    // the end of the text.
    const ScriptLine clip = One("clipboard \"0.5\\n\"");
    EXPECT_EQ(clip.verb, ScriptVerb::Clipboard);
    EXPECT_EQ(clip.text, "0.5\n");
    const ScriptLine image = One("clipboard-image \"a picture.png\"");
    EXPECT_EQ(image.verb, ScriptVerb::ClipboardImage);
    EXPECT_EQ(image.text, "a picture.png");
    const ScriptLine out = One("print-clipboard-image copied.png");
    EXPECT_EQ(out.verb, ScriptVerb::PrintClipboardImage);
    EXPECT_EQ(out.text, "copied.png");
    // The order is file, top-left point, size. The point may be negative, while a zero width or
    // height is refused.
    const ScriptLine screen = One("png-screen \"s.png\" -20,-10 300x200");
    EXPECT_EQ(screen.verb, ScriptVerb::PngScreen);
    EXPECT_EQ(screen.text, "s.png");
    EXPECT_EQ(screen.points.front(), (ScriptPoint{"", -20, -10}));
    EXPECT_EQ(screen.width, 300);
    EXPECT_EQ(screen.height, 200);
    // The point must come first, as every word after it is taken as a file. That is why "drop
    // a.wav" in the table of bad lines complains about a point and not about the file.
    const ScriptLine drop = One("drop 10,20 a.wav \"my take.wav\"");
    EXPECT_EQ(drop.verb, ScriptVerb::Drop);
    EXPECT_EQ(drop.points.front(), (ScriptPoint{"", 10, 20}));
    EXPECT_EQ(drop.files, (std::vector<std::string>{"a.wav", "my take.wav"}));
    EXPECT_EQ(One("window-png w.png").text, "w.png");
    EXPECT_EQ(One("window-close").verb, ScriptVerb::WindowClose);
    const ScriptLine exportVst = One("export vst");
    EXPECT_EQ(exportVst.verb, ScriptVerb::Export);
    EXPECT_EQ(exportVst.text, "vst");
    // The point of an export is optional, and its absence is seen as an empty list, so code
    // reading the points must check before calling front().
    EXPECT_TRUE(exportVst.points.empty());
    const ScriptLine exportAt = One("export exe 80,185");
    EXPECT_EQ(exportAt.text, "exe");
    EXPECT_EQ(exportAt.points, (std::vector<ScriptPoint>{{"", 80, 185}}));
    EXPECT_EQ(One("click view:3,4").points.front(), (ScriptPoint{"view", 3, 4}));
}

TEST(EditorScript, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1,1", "line 1: unknown verb \"jump\""},
        {"\nmeta+click 1,1", "line 2: unknown modifier \"meta\""},
        {"ctrl+ctrl+click 1,1", "line 1: the modifier \"ctrl\" is given twice"},
        {"ctrl+wait 101 1", "line 1: \"wait\" takes no modifiers"},
        {"click", "line 1: missing a point"},
        {"click 1;2", "line 1: \"1;2\" is not a point X,Y or NAME:X,Y"},
        {"click 1,2,3", "line 1: \"1,2,3\" is not a point"},
        {"click :1,2", "line 1: a window name before \":\" is empty"},
        {"click Toolbox:1,2", "line 1: the window name \"Toolbox\" is not a lower-case word"},
        {"click 100001,0", "line 1: the point \"100001,0\" lies beyond 100000 pixels"},
        {"click 1,1 up", "line 1: unknown button \"up\""},
        {"click 1,1 left left", "line 1: unexpected \"left\" after the event"},
        {"drag 1,1 2,2 left 0", "line 1: the steps 0 is outside 1 to 1000"},
        {"wheel 0 1,1", "line 1: a wheel of 0 notches does nothing"},
        {"wheel x 1,1", "line 1: the notches \"x\" is not a whole number"},
        {"key NoSuchKey", "line 1: unknown key \"NoSuchKey\""},
        {"type hello", "line 1: the text to type is a quoted text"},
        {"type \"open", "line 1: a quoted text without its closing quote"},
        {"type \"\\q\"", "line 1: unknown escape \\q"},
        {"move a\"b", "line 1: a quote inside a word"},
        {"menu 0", "line 1: the menu item's id 0 is outside 1 to 65535"},
        {"menu \"\"", "line 1: the menu item's text is empty"},
        {"wait 101", "line 1: missing the number of ticks"},
        {"wait 101 0", "line 1: the number of ticks 0 is outside 1 to 100000"},
        {"advance -1", "line 1: the milliseconds -1 is outside 0 to 86400000"},
        {"advance 99999999999999999999", "line 1: the milliseconds \"99999999999999999999\" is not a whole number"},
        {"png \"\"", "line 1: the file name is empty"},
        {"undo 0", "line 1: the number of steps 0 is outside"},
        {"focus-away now", "line 1: unexpected \"now\" after the event"},
        {"ctrl+focus-away", "line 1: \"focus-away\" takes no modifiers"},
        {"clipboard 0.5", "line 1: the clipboard's text is a quoted text"},
        {"print-clipboard x", "line 1: unexpected \"x\" after the event"},
        {"clipboard-image \"\"", "line 1: the file name is empty"},
        {"print-clipboard-image", "line 1: missing a file"},
        {"png-screen s.png 1,1", "line 1: missing a size"},
        {"png-screen s.png 1,1 0x5", "line 1: the size \"0x5\" is outside 1 to 100000 pixels"},
        {"png-screen s.png 1,1 5by5", "line 1: \"5by5\" is not a size WxH"},
        {"png-screen \"\" 1,1 5x5", "line 1: the file name is empty"},
        {"drop 1,1", "line 1: missing a file to drop"},
        {"window-png", "line 1: missing a file"},
        {"window-close now", "line 1: unexpected \"now\" after the event"},
        {"export", "line 1: missing exe or vst"},
        {"export dll", "line 1: the export is exe or vst, not \"dll\""},
        {"export vst 1,1 2,2", "line 1: unexpected \"2,2\" after the event"},
        {"drop a.wav", "line 1: \"a.wav\" is not a point X,Y or NAME:X,Y"},
        {"drop 1,1 \"\"", "line 1: the file name is empty"},
        {"ctrl+drop 1,1 a.wav", "line 1: \"drop\" takes no modifiers"},
    };
    // rfind with position 0 can match only at the very start, so it returns 0 for a prefix and
    // npos otherwise. The streamed text is evaluated only when the check fails.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text).rfind(c.error, 0), 0u) << c.text << " gave " << ErrorOf(c.text);
    EXPECT_EQ(ErrorOf(std::string("move 1,1\n\0", 10)).rfind("line 2: a NUL byte", 0), 0u);
}

TEST(EditorAnswers, EachKindReadsItsAnswerInOrder)
{
    const std::vector<DialogAnswer> answers = ParseEditorAnswers(
        "# answers\nmessage yes\nfile /tmp/a b.txt\nfile \"cancel\"\nfolder cancel\n  colour #12aBfF\ncolour cancel\n");
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0].kind, DialogAnswer::Kind::Message);
    EXPECT_EQ(answers[0].button, IDYES);
    EXPECT_EQ(answers[0].line, 2);
    // An unquoted path runs on to the end of the line, spaces included.
    EXPECT_EQ(answers[1].path, "/tmp/a b.txt");
    // Quotes make the difference here: "cancel" in quotes is a file of that name, while the bare
    // word on the folder line cancels the dialog.
    EXPECT_FALSE(answers[2].cancel);
    EXPECT_EQ(answers[2].path, "cancel");
    EXPECT_TRUE(answers[3].cancel);
    // Hex digits of either case are accepted, and red ends up in the highest byte. A Win32
    // COLORREF of the same colour would have the bytes the other way round, 0xFFAB12.
    EXPECT_EQ(answers[4].colour, 0x12ABFFu);
    EXPECT_EQ(answers[4].line, 6);
    EXPECT_TRUE(answers[5].cancel);

    const std::vector<DialogAnswer> boxes = ParseEditorAnswers("trigger-limit ticked\ntrigger-limit cleared\ntrigger-limit cancel\n");
    ASSERT_EQ(boxes.size(), 3u);
    for (const DialogAnswer& box : boxes)
        EXPECT_EQ(box.kind, DialogAnswer::Kind::TriggerLimit);
    EXPECT_TRUE(boxes[0].ticked);
    EXPECT_FALSE(boxes[1].ticked);
    // Clearing the box is an answer in its own right and must stay distinct from cancelling, as
    // both leave a box that is not ticked.
    EXPECT_FALSE(boxes[1].cancel);
    EXPECT_TRUE(boxes[2].cancel);

    // A connector answer is either a type, by name or number, or a command word. Float gives type
    // 2 with command 0, the number 3 gives type 3, and add and down give commands 1 and 5.
    const std::vector<DialogAnswer> popups =
        ParseEditorAnswers("connector Float\nconnector 3\nconnector add\nconnector down\nconnector cancel\n");
    ASSERT_EQ(popups.size(), 5u);
    EXPECT_EQ(popups[0].kind, DialogAnswer::Kind::Connector);
    EXPECT_EQ(popups[0].connectorCommand, 0);
    EXPECT_EQ(popups[0].connectorType, 2);
    EXPECT_EQ(popups[1].connectorType, 3);
    EXPECT_EQ(popups[2].connectorCommand, 1);
    EXPECT_EQ(popups[3].connectorCommand, 5);
    EXPECT_TRUE(popups[4].cancel);
}

TEST(EditorAnswers, SearchAndLineAnswersReadTheirTextsAndOptions)
{
    // Options may come in any order with extra spaces between them. Which ones are known depends
    // on the verb: back belongs to find and all to replace, and the table of bad lines checks that
    // each is refused for the other.
    const std::vector<DialogAnswer> answers = ParseEditorAnswers(
        "find \"a b\"\nfind \"x\" back case  word\nreplace \"cat\" \"\" all word\ngoto 12\nreplace cancel\n");
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].kind, DialogAnswer::Kind::Find);
    EXPECT_EQ(answers[0].text, "a b");
    EXPECT_FALSE(answers[0].matchCase || answers[0].wholeWord || answers[0].backwards);
    EXPECT_TRUE(answers[1].matchCase && answers[1].wholeWord && answers[1].backwards);
    EXPECT_EQ(answers[2].kind, DialogAnswer::Kind::Replace);
    EXPECT_EQ(answers[2].text, "cat");
    // An empty replacement is valid, unlike an empty text to find.
    EXPECT_EQ(answers[2].replaceWith, "") << "replacing with nothing deletes";
    EXPECT_TRUE(answers[2].all && answers[2].wholeWord && !answers[2].matchCase);
    EXPECT_EQ(answers[3].kind, DialogAnswer::Kind::GoTo);
    EXPECT_EQ(answers[3].goToLine, 12);
    EXPECT_TRUE(answers[4].cancel);
}

TEST(EditorAnswers, DriverNoticeAnswersReadTheBoxTheLinkAndCancel)
{
    const std::vector<DialogAnswer> answers = ParseEditorAnswers("dll ok\ndll ok hide\ndll link\ndll cancel\n");
    ASSERT_EQ(answers.size(), 4u);
    for (const DialogAnswer& answer : answers)
        EXPECT_EQ(answer.kind, DialogAnswer::Kind::Dll);
    EXPECT_FALSE(answers[0].ticked || answers[0].followLink || answers[0].cancel);
    EXPECT_TRUE(answers[1].ticked);
    // Following the link must not also tick the box; only "ok hide" does that.
    EXPECT_TRUE(answers[2].followLink && !answers[2].ticked);
    EXPECT_TRUE(answers[3].cancel);
}

TEST(EditorAnswers, FormAnswersReadTheirIdsTextsStatesAndSteps)
{
    using Kind = DialogAnswer::Kind;
    const std::vector<DialogAnswer> answers = ParseEditorAnswers(
        "dialog 8800\ntab 9000\nset 9009 \"Synth One\"\ncheck 9007 on\ncheck 9008 off\nclick 9025\nclick ok\n"
        "cancel\nprogress cancel 3\n");
    ASSERT_EQ(answers.size(), 9u);
    // In the order of the input lines. The word ok stands for IDOK, and cancel and progress name
    // no control, so theirs stays 0.
    const std::vector<std::pair<Kind, int>> expected{{Kind::Dialog, 8800}, {Kind::Tab, 9000}, {Kind::Set, 9009},
                                                     {Kind::Check, 9007}, {Kind::Check, 9008}, {Kind::Click, 9025},
                                                     {Kind::Click, IDOK}, {Kind::Cancel, 0}, {Kind::Progress, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(answers[i].kind, expected[i].first) << i;
        EXPECT_EQ(answers[i].control, expected[i].second) << i;
    }
    EXPECT_EQ(answers[2].text, "Synth One");
    EXPECT_TRUE(answers[3].on);
    EXPECT_FALSE(answers[4].on);
    EXPECT_EQ(answers[8].step, 3);
    // Cancel and Click count as form events, but Dialog and Progress do not, although all four can
    // stand in the same answers file.
    EXPECT_TRUE(IsFormEventKind(Kind::Cancel) && IsFormEventKind(Kind::Click) && !IsFormEventKind(Kind::Dialog) &&
                !IsFormEventKind(Kind::Progress));
}

TEST(EditorAnswers, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages begin with "answers line" to tell them from those of a script. The colour cases
    // cover a missing #, a digit too few and a digit that is not hex.
    const Case cases[] = {
        {"box yes", "answers line 1: unknown dialog kind \"box\""},
        {"\nmessage", "answers line 2: the message answer is missing"},
        {"message sure", "answers line 1: unknown message answer \"sure\""},
        {"colour 123456", "answers line 1: the colour \"123456\" is not #RRGGBB"},
        {"colour #12345", "answers line 1: the colour \"#12345\" is not #RRGGBB"},
        {"colour #12345G", "answers line 1: the colour \"#12345G\" is not #RRGGBB"},
        {"file a\"b", "answers line 1: a quote inside the path"},
        {"file \"\"", "answers line 1: the path is empty"},
        {"trigger-limit on", "answers line 1: unknown trigger-limit answer \"on\""},
        {"trigger-limit", "answers line 1: the trigger-limit answer is missing"},
        {"connector Floaty", "answers line 1: unknown connector answer \"Floaty\""},
        {"connector 52", "answers line 1: unknown connector answer \"52\""},
        {"find beta", "answers line 1: the text is not a quoted text"},
        {"find \"beta", "answers line 1: the text is not a quoted text"},
        {"find \"\"", "answers line 1: the text to find is empty"},
        {"find \"a\" all", "answers line 1: unknown option \"all\" (case, word or back)"},
        {"replace \"a\"", "answers line 1: the text is not a quoted text"},
        {"replace \"a\" \"b\" back", "answers line 1: unknown option \"back\" (case, word or all)"},
        {"goto 0", "answers line 1: the line \"0\" is not a number from 1"},
        {"goto 3x", "answers line 1: the line \"3x\" is not a number from 1"},
        {"dll hide", "answers line 1: unknown dll answer \"hide\" (ok, ok hide, link or cancel)"},
        {"dll", "answers line 1: the dll answer is missing"},
        {"dialog", "answers line 1: the dialog answer is missing"},
        {"dialog x1", "answers line 1: the id \"x1\" is not a number from 0"},
        {"dialog 8800 9000", "answers line 1: unexpected \"9000\" after the answer"},
        {"set 9009 Synth", "answers line 1: the text is not a quoted text"},
        {"check 9007 yes", "answers line 1: the box's state \"yes\" is not on or off"},
        {"cancel now", "answers line 1: unexpected \"now\" after the answer"},
        {"progress 3", "answers line 1: the progress answer is \"cancel STEP\""},
        {"progress cancel -1", "answers line 1: the id \"-1\" is not a number from 0"},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a line that parses is not judged by the message of the case
        // before it.
        std::string error = "(parsed)";
        try {
            ParseEditorAnswers(c.text);
        } catch (const HostError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(EditorOptions, TheCommandLineIsCheckedWordByWord)
{
    const EditorOptions o =
        ParseEditorOptions({"s.cvx", "--headless", "--size", "320x200", "--script", "a", "--png", "p.png"});
    EXPECT_EQ(o.schematic, "s.cvx");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    // Naming a script and a picture makes the run non-interactive, whereas the schematic alone
    // leaves it interactive.
    EXPECT_FALSE(o.Interactive());
    EXPECT_TRUE(ParseEditorOptions({"s.cvx"}).Interactive());
    EXPECT_FALSE(o.toolbox);
    EXPECT_TRUE(ParseEditorOptions({"s.cvx", "--toolbox"}).toolbox);
    EXPECT_TRUE(ParseEditorOptions({"s.cvx", "--toolbox"}).Interactive()) << "a toolbox alone writes nothing";
    const EditorOptions pictured = ParseEditorOptions({"s.cvx", "--toolbox-png", "t.png"});
    EXPECT_TRUE(pictured.toolbox) << "its picture needs the toolbox";
    EXPECT_EQ(pictured.toolboxPng, "t.png");
    EXPECT_FALSE(pictured.Interactive());

    // In order: no schematic, two schematics, a zero width, a height too large, a size without a
    // height, an option without its value, an option given twice, an unknown option, a repeated
    // flag and a missing picture name.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"a", "b"},
        {"a", "--size", "0x10"},
        {"a", "--size", "10x16385"},
        {"a", "--size", "10"},
        {"a", "--script"},
        {"a", "--png", "x", "--png", "y"},
        {"a", "--quiet"},
        {"a", "--toolbox", "--toolbox"},
        {"a", "--toolbox-png"},
    };
    for (const std::vector<std::string>& words : bad) {
        try {
            ParseEditorOptions(words);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining word
            // lists are still tried.
            ADD_FAILURE() << "accepted " << words.size() << " words";
        } catch (const EditorExit& e) {
            EXPECT_EQ(e.Code(), kEditorExitBadInput);
        }
    }
}
