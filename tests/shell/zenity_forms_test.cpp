// The desktop's forms through a stand-in zenity: a form model's page, answered in order
// and asked again while the model refuses; the installed handler reaching zenity.
#include "shell/ZenityDialogs.h"
#include "shell/ZenityForms.h"
#include "tests/shell/StandInZenity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins a form's answers as zenity writes them.
std::string Answer(const std::vector<std::string>& fields)
{
    // The separator goes between fields and the newline after the last, so n fields carry n - 1
    // separators: {"", "y"} becomes "\x1fy\n". An empty field still holds its place, which keeps
    // each answer lined up with its row.
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\x1f" : "") + fields[i];
    return line + "\n";
}

// Two pages: page 10 with an edit, a box, a combo, a text, a chooser button, a disabled
// edit and OK; page 11 with one edit. A name holding "bad" is refused, and OK while the
// box is clear; every change applied is noted.
class TwoPageModel final : public FormModel {
public:
    int DialogId() const override { return 8000; }
    std::vector<int> Pages() const override { return {10, 11}; }
    int CurrentPage() const override { return page; }
    std::vector<FormControl> Controls() const override
    {
        using K = FormControl::Kind;
        // This page has no text, box or button, so its form comes down to two rows: the page combo
        // and edit 201.
        if (page == 11)
            return {FormControl{.id = 201, .kind = K::Edit, .page = 11, .text = "x"}};
        std::vector<FormControl> controls = {
                FormControl{.id = 101, .kind = K::Edit, .page = 10, .text = name},
                FormControl{.id = 102, .kind = K::Check, .page = 10, .text = "Both", .checked = both},
                FormControl{.id = 103, .kind = K::Combo, .page = 10, .text = type ? "Instrument|Synth" : "Fx",
                            .selection = type, .choices = {"Fx", "Instrument|Synth"}},
                FormControl{.id = 104, .kind = K::Text, .page = 10, .text = "Export the module."},
                FormControl{.id = 105, .kind = K::Button, .page = 10, .text = "..."},
                FormControl{.id = 106, .kind = K::Edit, .page = 10, .text = "off", .enabled = false},
                FormControl{.id = IDOK, .kind = K::Button, .page = 10, .text = "OK", .enabled = !okFollowsBox || both}};
        // OK has to stay last in the list above, since this drops whichever control is at the end.
        if (!withOk)
            controls.pop_back();
        return controls;
    }
    CString Apply(const FormEvent& event) override
    {
        // Indexed by the numeric value of event.kind, so the words must stand in the order of
        // FormEvent::Kind.
        const char* kinds[] = {"tab", "set", "check", "click"};
        // Noted before the event is judged, so a refused change is in the list too: "set 101 bad"
        // appears although the name never changes.
        applied.push_back(std::string(kinds[int(event.kind)]) + " " + std::to_string(event.id) +
                          (event.kind == FormEvent::Kind::Set ? " " + std::string(event.text.GetString()) : "") +
                          (event.kind == FormEvent::Kind::Check ? (event.on ? " on" : " off") : ""));
        // For a tab event the id is a page number, not a control id, so this test comes ahead of
        // the comparisons with control ids.
        if (event.kind == FormEvent::Kind::Tab) {
            page = event.id;
        } else if (event.id == 101) {
            // A refusal returns before the assignment, so the name keeps its earlier value when
            // the page is shown again.
            if (event.text.Find("bad") >= 0)
                return "no bad names";
            name = event.text;
        } else if (event.id == 102) {
            both = event.on;
        } else if (event.id == 103) {
            // The comparison uses the model's own spelling with the bar. The page shows that
            // choice with a slash, so the form has to map the answer back before it gets here; an
            // unmapped "Instrument/Synth" would select 0.
            type = event.text == "Instrument|Synth";
        } else if (event.id == 105) {
            name = "/chosen"; // the chooser's answer
        } else if (event.id == IDOK) {
            // The two refusals give different reasons, so a test can tell a disabled OK from an
            // enabled one that the model turns down.
            if (okFollowsBox && !both)
                return "OK is disabled";
            if (!both)
                return "tick 102 first";
            accepted = true;
        }
        // An empty string means the event was accepted; any other text is the reason shown to the
        // user.
        return CString();
    }
    bool IsAccepted() const override { return accepted; }

    int page = 10;
    CString name = "Caf\xe9"; // shown in UTF-8
    bool both = false;
    int type = 0;
    bool accepted = false;
    bool withOk = true;
    bool okFollowsBox = false; // OK disabled while the box is clear
    std::vector<std::string> applied;
};

// Text 104 becomes the heading, disabled edit 106 gets no row, and OK is not offered under Press.
// Because zenity splits combo values at a bar, "Instrument|Synth" is written with a slash. The
// five rows left, Page, 101, 102, 103 and Press, set the order of the fields in each answer for
// this page.
const char* const kPageTen = "--forms\n--title=Export\n--text=Export the module.\n--separator=\x1f\n"
                             "--add-combo=Page: 10\n--combo-values=10|11\n"
                             "--add-entry=101: Caf\xc3\xa9\n"
                             "--add-combo=102 Both: No\n--combo-values=Yes|No\n"
                             "--add-combo=103: Fx\n--combo-values=Fx|Instrument/Synth\n"
                             "--add-combo=Press\n--combo-values=105: ...\n";

TEST(ZenityForms, APageShowsItsEnabledControlsAndItsAnswersApplyInOrderThenOk)
{
    StandInPath path;
    // The empty first and last fields leave the page and Press alone, so they cause no event; with
    // no button chosen, the form ends by clicking OK.
    path.AnsweringZenity({Answer({"", "N\xc3\xa9w|Name", "Yes", "Instrument/Synth", ""})});
    TwoPageModel model;
    ZenityDialogs zenity;
    EXPECT_TRUE(zenity.RunForm(FormRequest{"Export", &model}));
    EXPECT_EQ(path.CallArguments(1), std::string(kPageTen));
    // The box must be applied before the click: the model starts with it clear and would refuse OK
    // otherwise.
    EXPECT_EQ(model.applied, (std::vector<std::string>{"set 101 N\xe9w|Name", "check 102 on", "set 103 Instrument|Synth",
                                                       "click 1"}));
    EXPECT_EQ(model.name, "N\xe9w|Name") << "a typed | stays in its answer, read back from UTF-8";
    EXPECT_EQ(path.Calls(), 1);
}

TEST(ZenityForms, ARefusalIsAskedAgainSayingWhy)
{
    struct Case {
        const char* name;
        std::vector<std::string> first;
        const char* reason;
        std::vector<std::string> applied;
        bool okFollowsBox = false;
    };
    // In the second case the first answer holds both "bad" and "Yes", yet no click comes of it: a
    // refused change holds OK back until the page is answered again.
    const Case cases[] = {
        {"OK refused", {"", "", "", "", ""}, "tick 102 first", {"click 1", "check 102 on", "click 1"}},
        {"a change refused", {"", "bad", "Yes", "", ""}, "no bad names", {"set 101 bad", "check 102 on", "click 1"}},
        {"a disabled OK", {"", "", "", "", ""}, "OK is disabled", {"click 1", "check 102 on", "click 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPath path;
        // The second answer is the same for all cases and ticks the box, which satisfies both
        // conditions on OK.
        path.AnsweringZenity({Answer(c.first), Answer({"", "", "Yes", "", ""})});
        TwoPageModel model;
        model.okFollowsBox = c.okFollowsBox;
        ZenityDialogs zenity;
        EXPECT_TRUE(zenity.RunForm(FormRequest{"Export", &model}));
        EXPECT_EQ(path.Calls(), 2);
        // The reason must stand on a line of its own, after the page's text and still inside the
        // --text argument.
        EXPECT_NE(path.CallArguments(2).find(std::string("--text=Export the module.\n") + c.reason + "\n--separator"),
                  std::string::npos)
            << path.CallArguments(2);
        EXPECT_EQ(model.applied, c.applied);
    }
}

TEST(ZenityForms, APageOrAButtonChosenShowsTheFormAnew)
{
    StandInPath path;
    // A button is chosen by its whole label. Neither that answer nor the page change is followed
    // by a click on OK; the third has just two fields, for page 11.
    path.AnsweringZenity({Answer({"", "", "", "", "105: ..."}), Answer({"11", "", "", "", ""}), Answer({"", "y"})});
    TwoPageModel model;
    // Page 11 has no box to tick, so it is set beforehand for the final OK to be accepted.
    model.both = true;
    ZenityDialogs zenity;
    EXPECT_TRUE(zenity.RunForm(FormRequest{"Export", &model}));
    EXPECT_NE(path.CallArguments(2).find("--add-entry=101: /chosen\n"), std::string::npos) << "the chooser's answer";
    EXPECT_EQ(path.CallArguments(3), "--forms\n--title=Export\n--text=\n--separator=\x1f\n"
                                     "--add-combo=Page: 11\n--combo-values=10|11\n--add-entry=201: x\n");
    EXPECT_EQ(model.applied, (std::vector<std::string>{"click 105", "tab 11", "set 201 y", "click 1"}));
}

TEST(ZenityForms, APageWithoutOkEndsOnlyByAButtonChosen)
{
    StandInPath path;
    path.AnsweringZenity({Answer({"", "", "", "", ""})});
    TwoPageModel model;
    model.both = true;
    model.withOk = false;
    ZenityDialogs zenity;
    EXPECT_FALSE(zenity.RunForm(FormRequest{"Export", &model})) << "cancelled the second time";
    // With no OK on the page, an answer that changes nothing must not turn into a click.
    EXPECT_TRUE(model.applied.empty());
    EXPECT_NE(path.CallArguments(2).find("--text=Export the module.\nChoose the button to press under Press.\n"),
              std::string::npos);
}

TEST(ZenityForms, CancelUnreadableAnswersAndNoZenityCancelTheForm)
{
    struct Case {
        const char* body; // null: no zenity at all
        const char* logged;
    };
    // The form has five rows, so both one field and six are rejected whole; \037 is the separator
    // in octal. A plain cancel logs nothing.
    const Case cases[] = {
        {"exit 1", nullptr},
        {"echo one answer", "the form dialog was not shown (zenity's answer is not the form's rows)"},
        {"printf 'a\\037b\\037c\\037d\\037e\\037f\\n'", "zenity's answer is not the form's rows"},
        {nullptr, "the form dialog was not shown (zenity did not run)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body ? c.body : "no zenity");
        StandInPath path;
        if (c.body)
            path.Zenity(c.body);
        LogLines log;
        TwoPageModel model;
        ZenityDialogs zenity;
        EXPECT_FALSE(zenity.RunForm(FormRequest{"Export", &model}));
        EXPECT_TRUE(model.applied.empty());
        // Where no message is expected, the search is for "dialog", a word in the failure
        // messages, and it must not be found.
        EXPECT_EQ(log.Has(c.logged ? c.logged : "dialog"), c.logged != nullptr);
    }
}

TEST(ZenityForms, AnswersAreReadOnlyWhenTheyAreOnePerRow)
{
    struct Case {
        const char* output;
        size_t count;
        std::optional<std::vector<std::string>> answers;
    };
    using V = std::vector<std::string>;
    // The literals are split after \x1f because a hex escape takes in every hex digit that
    // follows, and b is one. A warning line ahead of the answer is skipped, empty output counts as
    // one empty answer, and a bar does not separate fields.
    const Case cases[] = {
        {"a\x1f" "b|c\x1f\n", 3, V{"a", "b|c", ""}},
        {"(zenity:1): Gtk-WARNING **: theme\n\x1f\n", 2, V{"", ""}},
        {"\n", 1, V{""}},
        {"", 1, V{""}},
        {"a|b|c\n", 3, std::nullopt},
        {"a\x1f" "b\n", 3, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<CString>> answers = ReadZenityFormAnswers(CString(c.output), c.count);
        // Stays empty when the reading failed, so a rejected output differs from a list of empty
        // answers.
        std::optional<V> words;
        if (answers) {
            words.emplace();
            for (const CString& a : *answers)
                words->emplace_back(a.GetString());
        }
        EXPECT_EQ(words, c.answers) << c.output;
    }
}

TEST(ZenityForms, TheInstalledDesktopHandlerReachesZenity)
{
    StandInPath path;
    path.AnsweringZenity({"4\n"});
    // The handler is shared by the whole process, so the earlier one is kept and put back at the
    // end. The checks in between are EXPECT, not ASSERT, so a failed one still reaches the
    // restore.
    DialogHandler* before = SetDialogHandler(nullptr);
    InstallZenityDialogs();
    EXPECT_EQ(GetDialogHandler().AskGoToLine(GoToLineRequest{1, 9}), 4);
    EXPECT_EQ(path.Calls(), 1);
    SetDialogHandler(before);
}

} // namespace
