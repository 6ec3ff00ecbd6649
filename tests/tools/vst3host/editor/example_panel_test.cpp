// The example synth's front panel through the real deliverable and the test host under a
// private Xvfb: its two ring knobs as the editor's picture shows them, scripted drags
// through the host's XTest drag (the edits the host receives, what the panel shows after
// them and what the processor renders with them), host changes on the knobs, and the
// host's refusals of drags it cannot make.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "tools/examples/ExamplePanel.h"
#include "tools/hostcommon/WavFile.h"
#include "tools/vst3host/EditorSession.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace host_test;

constexpr vst3::ParamID kGain = 32768, kTone = 32769;

// A knob's section in pixels at zoom 8, and its ring's centre.
struct Knob {
    const char* name;
    float x;
    int Left() const { return int(x * 8); }
    int Top() const { return int(kExampleKnobY * 8); }
    int Size() const { return int(kExampleKnobSize * 8); }
    int CentreX() const { return Left() + Size() / 2; }
    int CentreY() const { return Top() + Size() / 2; }
};
constexpr Knob kGainKnob{"Gain", kExampleGainKnobX};
constexpr Knob kToneKnob{"Tone", kExampleToneKnobX};
// The middle of the ring's stroke (radius 4.5 grid squares).
constexpr double kRingRadius = 36;

Gdiplus::Color At(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color c;
    picture.GetPixel(x, y, &c);
    return c;
}

bool Near(const Gdiplus::Color& c, Gdiplus::ARGB rgb)
{
    const Gdiplus::Color want(rgb);
    return std::abs(c.GetR() - want.GetR()) <= 2 && std::abs(c.GetG() - want.GetG()) <= 2 &&
           std::abs(c.GetB() - want.GetB()) <= 2;
}

// The pixel on the ring at an angle clockwise from +x.
Gdiplus::Color OnRing(Gdiplus::Bitmap& picture, const Knob& knob, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return At(picture, int(std::lround(knob.CentreX() + kRingRadius * std::cos(a))),
              int(std::lround(knob.CentreY() + kRingRadius * std::sin(a))));
}

std::string Hex(const Gdiplus::Color& c)
{
    std::ostringstream text;
    text << std::hex << (c.GetValue() & 0xFFFFFFu);
    return text.str();
}

// A colour expected at an angle on a knob's ring.
struct RingProbe {
    const Knob* knob;
    double degrees;
    Gdiplus::ARGB colour;
};

void ExpectRing(Gdiplus::Bitmap& picture, const std::vector<RingProbe>& probes)
{
    for (const RingProbe& p : probes) {
        const Gdiplus::Color c = OnRing(picture, *p.knob, p.degrees);
        EXPECT_TRUE(Near(c, p.colour)) << p.knob->name << " at " << p.degrees << " degrees: " << Hex(c)
                                       << ", expected " << std::hex << (p.colour & 0xFFFFFFu);
    }
}

// Which of the panel's colours a pixel is nearest to.
Gdiplus::ARGB NearestPanelColour(const Gdiplus::Color& c)
{
    Gdiplus::ARGB best = 0;
    int bestDistance = INT_MAX;
    for (Gdiplus::ARGB colour : {kExamplePanelColour, kExampleTrackColour, kExampleValueColour, kExampleTextColour}) {
        const Gdiplus::Color k(colour);
        const int r = c.GetR() - k.GetR(), g = c.GetG() - k.GetG(), b = c.GetB() - k.GetB();
        if (r * r + g * g + b * b < bestDistance) {
            bestDistance = r * r + g * g + b * b;
            best = colour;
        }
    }
    return best;
}

// Text-coloured pixels lie within the labels' boxes, centre +-(20, 8), and each label has
// some. The labels' strokes are a pixel or less wide, so the drawing library's
// antialiasing leaves few pixels of the full text colour: a pixel counts as text when the
// text colour is the nearest of the panel's colours.
void ExpectLabelsOnly(Gdiplus::Bitmap& picture)
{
    int inside[2] = {}, outside = 0;
    const Knob* knobs[] = {&kGainKnob, &kToneKnob};
    for (int y = 0; y < int(picture.GetHeight()); ++y)
        for (int x = 0; x < int(picture.GetWidth()); ++x) {
            if (NearestPanelColour(At(picture, x, y)) != kExampleTextColour)
                continue;
            bool in = false;
            for (int k = 0; k < 2; ++k)
                if (std::abs(x - knobs[k]->CentreX()) <= 20 && std::abs(y - knobs[k]->CentreY()) <= 8) {
                    ++inside[k];
                    in = true;
                }
            outside += !in;
        }
    EXPECT_GT(inside[0], 10) << "the Gain label";
    EXPECT_GT(inside[1], 10) << "the Tone label";
    EXPECT_EQ(outside, 0) << "text-coloured pixels away from the labels";
}

// The pixels outside the knob's section that differ between the two pictures, as
// "(x, y) before -> after" texts. The ring's stroke ends on the section's edge, and the
// antialiasing of its outer rim reaches one pixel past it, which the knob's repaint
// covers too: the section counts with that fringe.
std::vector<std::string> ChangedOutside(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b, const Knob& knob)
{
    std::vector<std::string> changed;
    for (int y = 0; y < int(a.GetHeight()); ++y)
        for (int x = 0; x < int(a.GetWidth()); ++x) {
            const bool inSection = x >= knob.Left() - 1 && x <= knob.Left() + knob.Size() && y >= knob.Top() - 1 &&
                                   y <= knob.Top() + knob.Size();
            if (!inSection && (At(a, x, y).GetValue() | 0xFF000000u) != (At(b, x, y).GetValue() | 0xFF000000u))
                changed.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") " + Hex(At(a, x, y)) +
                                  " -> " + Hex(At(b, x, y)));
        }
    return changed;
}

class ExamplePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        bundle = WriteExampleBundle(folder);
    }
    std::string File(const char* name) const { return (folder.Path() / name).string(); }
    // Runs the host with the options; answers its exit status.
    int Host(const std::string& options) const { return std::system(HostCommand(folder, bundle, options).c_str()); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }

    TempFolder folder;
    std::string bundle;
};

TEST_F(ExamplePanelTest, TheEditorShowsTwoRingKnobsOnThePanelColour)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture = HostEditorPicture(folder, bundle);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 240u);
    EXPECT_EQ(picture->GetHeight(), 96u);
    EXPECT_TRUE(Near(At(*picture, 2, 2), kExamplePanelColour)) << Hex(At(*picture, 2, 2));
    EXPECT_TRUE(Near(At(*picture, 237, 93), kExamplePanelColour)) << Hex(At(*picture, 237, 93));
    // Gain 0.5 reaches the top (270 degrees), Tone 0.3 a third of the way (216 degrees).
    ExpectRing(*picture, {{&kGainKnob, 200, kExampleValueColour},
                          {&kGainKnob, 300, kExampleTrackColour},
                          {&kGainKnob, 30, kExampleTrackColour},
                          {&kToneKnob, 170, kExampleValueColour},
                          {&kToneKnob, 250, kExampleTrackColour}});
    ExpectLabelsOnly(*picture);
}

TEST_F(ExamplePanelTest, AHostChangeBeforeOpeningShowsOnTheKnob)
{
    // Tone 0.9 sweeps 243 degrees from 135: past 0, short of 30.
    const std::unique_ptr<Gdiplus::Bitmap> picture =
        HostEditorPicture(folder, bundle, "--set " + std::to_string(kTone) + "=0.9");
    ASSERT_NE(picture, nullptr);
    ExpectRing(*picture, {{&kToneKnob, 0, kExampleValueColour}, {&kToneKnob, 30, kExampleTrackColour}});
}

TEST_F(ExamplePanelTest, TheScriptedDragRaisesGainInThePictureAndTheSound)
{
    const std::string notes = File("notes.txt");
    const std::string text = "0.0 note-on 57 100\n0.3 note-off 57 0\n0.3 note-on 64 90\n0.55 note-off 64 0\n";
    WriteFileBytes(notes, std::vector<uint8_t>(text.begin(), text.end()));
    const std::string render = "--seconds 0.6 --rate 44100 --notes '" + notes + "' ";
    ASSERT_EQ(Host(render + "--editor-png '" + File("before.png") + "'"), 0) << Log();
    const std::string plainLog = Log();
    const WavAudio plain = ReadWav(File("out.wav"));
    ASSERT_EQ(Host(render + "--editor-drag 64,48,0,-160 --editor-png '" + File("after.png") + "'"), 0) << Log();
    const std::string dragLog = Log();
    const WavAudio dragged = ReadWav(File("out.wav"));

    EXPECT_NE(dragLog.find("\nGain 0.500000 -> 0.700000\n"), std::string::npos) << dragLog;
    EXPECT_EQ(dragLog.find("\nTone "), std::string::npos) << "Tone is untouched";

    // Every sample of some size is 0.7 / 0.5 times the one without the drag.
    ASSERT_EQ(dragged.channels.size(), plain.channels.size());
    int compared = 0;
    for (size_t c = 0; c < plain.channels.size(); ++c) {
        ASSERT_EQ(dragged.channels[c].size(), plain.channels[c].size());
        for (size_t i = 0; i < plain.channels[c].size(); ++i) {
            const float before = plain.channels[c][i], after = dragged.channels[c][i];
            if (std::fabs(after) <= 1e-3f)
                continue;
            const double ratio = double(0.7f) / double(0.5f);
            ASSERT_NEAR(after / (before * ratio), 1.0, 1e-5) << "channel " << c << " sample " << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
    // Both runs report their levels; the drag's are 20 log10(1.4) = 2.92 dB higher.
    const auto level = [](const std::string& log, const char* what) {
        const size_t at = log.find(what, log.find("output level: "));
        return at == std::string::npos ? std::nan("") : std::stod(log.substr(at + std::strlen(what)));
    };
    for (const char* what : {"peak ", "RMS "})
        EXPECT_NEAR(level(dragLog, what) - level(plainLog, what), 20 * std::log10(1.4), 0.01) << what;

    const std::unique_ptr<Gdiplus::Bitmap> before = ReadPicture(File("before.png"));
    const std::unique_ptr<Gdiplus::Bitmap> after = ReadPicture(File("after.png"));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // Gain 0.7 sweeps 189 degrees from 135, to 324.
    ExpectRing(*after, {{&kGainKnob, 300, kExampleValueColour}, {&kGainKnob, 340, kExampleTrackColour}});
    EXPECT_THAT(ChangedOutside(*before, *after, kGainKnob), testing::IsEmpty()) << "only Gain's knob changed";
}

// A fresh instance with its editor open in the session, and what its host received.
struct OpenEditor {
    explicit OpenEditor(Vst3Module& module, const EditorDrag& drag)
        : instance(module, module.AudioModuleClass()), session(instance, &drag)
    {
    }
    std::vector<HandlerCall> Edits(vst3::ParamID id) const
    {
        std::vector<HandlerCall> calls = instance.Handler().Calls();
        std::erase_if(calls, [&](const HandlerCall& c) { return c.id != id || c.kind == HandlerCall::Kind::RestartComponent; });
        return calls;
    }
    std::unique_ptr<Gdiplus::Bitmap> Picture(const std::string& path)
    {
        std::ostringstream ignored;
        session.Settle();
        session.WritePicture(path, ignored);
        return ReadPicture(path);
    }

    Vst3Instance instance;
    EditorSession session;
};

// The edits of one parameter: begun once, ended once, performed in between.
void ExpectOneEdit(const std::vector<HandlerCall>& calls, double last)
{
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, HandlerCall::Kind::BeginEdit);
    EXPECT_EQ(calls.back().kind, HandlerCall::Kind::EndEdit);
    const auto count = [&](HandlerCall::Kind kind) {
        return std::count_if(calls.begin(), calls.end(), [&](const HandlerCall& c) { return c.kind == kind; });
    };
    EXPECT_EQ(count(HandlerCall::Kind::BeginEdit), 1);
    EXPECT_EQ(count(HandlerCall::Kind::EndEdit), 1);
    EXPECT_EQ(calls[calls.size() - 2].kind, HandlerCall::Kind::PerformEdit);
    EXPECT_FLOAT_EQ(float(calls[calls.size() - 2].value), float(last));
}

TEST_F(ExamplePanelTest, DragsEditTheParameterOfTheKnobTheyStartOn)
{
    struct Case {
        const char* what;
        EditorDrag drag;
        std::optional<double> gain, tone; // the last edit of each; none: no edit
        std::vector<RingProbe> probes;
    };
    const Case cases[] = {
        // 160 pixels up are 20 grid squares: 0.5 + (-20) x (-0.01).
        {"Gain up 160", {64, 48, 0, -160}, 0.5f + (-20.0f) * -0.01f, {}, {}},
        {"Tone down 80", {176, 48, 0, 80}, {}, 0.2, {{&kToneKnob, 200, kExampleTrackColour}}},
        // Past the maximum the value stays at exactly 1, and the arc goes all the way.
        {"Gain up 800", {64, 48, 0, -800}, 1.0, {}, {{&kGainKnob, 30, kExampleValueColour}}},
        {"press between the knobs", {120, 48, 0, -160}, {}, {}, {}},
        {"out of the window", {64, 48, 240, -80}, 0.6, {}, {}},
    };
    Vst3Module module(bundle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor editor(module, c.drag);
        editor.session.Drag(c.drag);
        for (const auto& [id, expected] : {std::pair{kGain, c.gain}, std::pair{kTone, c.tone}}) {
            SCOPED_TRACE(id == kGain ? "Gain" : "Tone");
            const std::vector<HandlerCall> edits = editor.Edits(id);
            if (!expected) {
                EXPECT_TRUE(edits.empty());
                continue;
            }
            ExpectOneEdit(edits, *expected);
            EXPECT_FLOAT_EQ(float(editor.instance.Controller()->getParamNormalized(id)), float(*expected))
                << "the controller answers the edit";
        }
        for (const std::thread::id& thread : editor.instance.Handler().Threads())
            EXPECT_EQ(thread, std::this_thread::get_id()) << "edits arrive on the host's thread";
        if (!c.probes.empty()) {
            const std::unique_ptr<Gdiplus::Bitmap> picture = editor.Picture(File("drag.png"));
            ASSERT_NE(picture, nullptr);
            ExpectRing(*picture, c.probes);
        }
    }
}

TEST_F(ExamplePanelTest, AControllerChangeRepaintsOnlyThatKnob)
{
    Vst3Module module(bundle);
    // No drag: the session only shows the editor.
    OpenEditor editor(module, EditorDrag{});
    const std::unique_ptr<Gdiplus::Bitmap> before = editor.Picture(File("before.png"));
    ASSERT_EQ(editor.instance.Controller()->setParamNormalized(kTone, 0.9), vst3::kResultOk);
    const std::unique_ptr<Gdiplus::Bitmap> after = editor.Picture(File("after.png"));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    ExpectRing(*after, {{&kToneKnob, 0, kExampleValueColour}, {&kToneKnob, 30, kExampleTrackColour}});
    EXPECT_THAT(ChangedOutside(*before, *after, kToneKnob), testing::IsEmpty());
}

TEST_F(ExamplePanelTest, DragsKeysAndPicturesTheHostCannotMakeRenderNothing)
{
    const struct {
        const char* options;
        bool display;
        int status;
    } cases[] = {
        {"--editor-drag 64,48,0", true, 2},
        {"--editor-drag 64,48,0,-160,4", true, 2},
        {"--editor-drag 64,48,0,", true, 2},
        {"--editor-drag 64,x,0,-160", true, 2},
        {"--editor-drag -1,48,0,-160", true, 2},
        {"--editor-drag 64.5,48,0,-160", true, 2},
        {"--editor-drag 64,48,0,-8193", true, 2},
        {"--editor-drag 32768,48,0,-160", true, 2},
        {"--editor-drag", true, 2},
        {"--editor-drag 240,48,0,-160", true, 1}, // starts right of the editor
        {"--editor-drag 64,96,0,-160", true, 1},  // below it
        {"--editor-drag 64,48,0,-160", false, 1},
        {"", false, 1}, // the picture alone
        {"--editor-key ''", true, 2},
        {"--editor-key", true, 2},
        {"--editor-key NoSuchKey", true, 1},
        {"--editor-key a", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        std::filesystem::remove(File("out.wav"));
        const std::string options = "--seconds 0.1 --editor-png '" + File("panel.png") + "' " + c.options;
        const std::string command = (c.display ? "" : "env -u DISPLAY ") + HostCommand(folder, bundle, options);
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << Log();
        EXPECT_FALSE(std::filesystem::exists(File("out.wav"))) << "nothing rendered";
        EXPECT_FALSE(std::filesystem::exists(File("panel.png"))) << "no picture";
    }
}

} // namespace
