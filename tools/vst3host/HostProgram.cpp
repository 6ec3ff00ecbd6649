#include "tools/vst3host/HostProgram.h"

#include "tools/vst3host/EditorPicture.h"
#include "tools/hostcommon/AudioLevel.h"
#include "tools/hostcommon/EditorScript.h"
#include "tools/hostcommon/EditorScriptPlayer.h"
#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/HostNumbers.h"
#include "tools/hostcommon/NoteScript.h"
#include "tools/hostcommon/ProductClock.h"
#include "tools/vst3host/EditorSession.h"
#include "tools/vst3host/MisalignedStackCall.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tools/vst3host/Vst3Module.h"
#include "tools/vst3host/Vst3Report.h"
#include "platform/vst3/Vst3Strings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// Only a hung plug-in takes this long to draw what a drag asked for.
constexpr std::chrono::seconds kEditorShowsLimit{20};

template <class T>
T NumberOption(const std::string& name, const std::string& text, T low, T high)
{
    const std::optional<T> value = ParseNumber<T>(text);
    if (!value || !(*value >= low && *value <= high))
        throw HostUsageError("invalid value \"" + text + "\" for " + name);
    return *value;
}

// ID=VALUE with an unsigned id and a value from 0 to 1.
std::pair<uint32_t, double> ParameterOption(const std::string& name, const std::string& text)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw HostUsageError("invalid value \"" + text + "\" for " + name + " (ID=VALUE)");
    return {NumberOption<uint32_t>(name, text.substr(0, equals), 0, 0xFFFFFFFFu),
            NumberOption<double>(name, text.substr(equals + 1), 0.0, 1.0)};
}

// X,Y,DX,DY: the press in editor pixels (a view is at most 32767 wide and high) and the
// move, whole numbers; a move of at most 8192 pixels each way keeps the drag's steps,
// each waited on, to a bounded time.
EditorDrag DragOption(const std::string& name, const std::string& text)
{
    std::vector<int> fields;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const bool press = fields.size() < 2;
        fields.push_back(NumberOption<int>(name, part, press ? 0 : -8192, press ? 32767 : 8192));
    }
    if (fields.size() != 4 || text.back() == ',')
        throw HostUsageError("invalid value \"" + text + "\" for " + name + " (X,Y,DX,DY)");
    return {fields[0], fields[1], fields[2], fields[3]};
}

// An X key name: any text but an empty one, which the server would have to refuse later.
// Six hexadecimal digits: red, green, blue.
uint32_t ColourOption(const std::string& name, const std::string& text)
{
    uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
        throw HostUsageError(name + " needs a colour of six hexadecimal digits (RRGGBB)");
    return rgb;
}

std::string KeyOption(const std::string& name, const std::string& text)
{
    if (text.empty())
        throw HostUsageError(name + " needs a key name");
    return text;
}

// The drag in the open editor, and the picture after it when one is asked for. Answers
// the last value of each parameter it edited, as changes for the first block, and reports
// each one that changed by name.
std::vector<TimedEvent> EditsDuring(Vst3Instance& instance, std::ostream& out, const std::function<void()>& act)
{
    const std::vector<vst3::ParameterInfo> parameters = instance.Parameters();
    std::vector<double> before;
    for (const vst3::ParameterInfo& p : parameters)
        before.push_back(instance.ParameterValue(p.id));
    const size_t earlier = instance.Handler().Calls().size();
    act();
    std::vector<TimedEvent> edits;
    const std::vector<HandlerCall> calls = instance.Handler().Calls();
    for (size_t i = earlier; i < calls.size(); ++i) {
        if (calls[i].kind != HandlerCall::Kind::PerformEdit)
            continue;
        auto edit = std::find_if(edits.begin(), edits.end(), [&](const TimedEvent& e) { return e.id == calls[i].id; });
        if (edit == edits.end())
            edit = edits.insert(edits.end(), TimedEvent{.kind = TimedEvent::Kind::Parameter, .id = calls[i].id});
        edit->value = calls[i].value;
    }
    for (const TimedEvent& edit : edits)
        for (size_t p = 0; p < parameters.size(); ++p) {
            if (parameters[p].id != edit.id || before[p] == edit.value)
                continue;
            char values[64];
            std::snprintf(values, sizeof values, " %f -> %f", before[p], edit.value);
            out << vst3::Utf16ToUtf8(vst3::FieldText(parameters[p].title)) << values << '\n';
        }
    return edits;
}

std::vector<double> ParameterValues(const Vst3Instance& instance)
{
    std::vector<double> values;
    for (const auto& p : instance.Parameters())
        values.push_back(instance.ParameterValue(p.id));
    return values;
}

std::vector<TimedEvent> DragInEditor(const HostOptions& options, Vst3Instance& instance, std::ostream& out)
{
    return EditsDuring(instance, out, [&] {
        EditorSession session(instance, &*options.editorDrag);
        session.Drag(*options.editorDrag);
        if (!options.editorPng.empty()) {
            if (!options.editorShows)
                session.Settle();
            else if (!session.SettleUntilShown(*options.editorShows, kEditorShowsLimit))
                out << "the editor never showed the colour asked for\n";
            session.WritePicture(options.editorPng, out);
        }
    });
}

// The script's lines played in the open editor, each edit printed as it comes, and the
// picture after the last when one is asked for; answers the edits as DragInEditor does.
// clock: the plug-in's clock, held since before the instance was made, or null.
std::vector<TimedEvent> ScriptInEditor(const HostOptions& options, const std::vector<ScriptLine>& lines,
                                       ProductClock* clock, Vst3Instance& instance, std::ostream& out)
{
    return EditsDuring(instance, out, [&] {
        EditorSession session(instance);
        // With the clock the player asks the plug-in when its view takes input and when
        // each line is painted; without it, waits long enough for a loaded machine.
        if (!clock)
            session.Settle();
        EditorScriptPlayer player(session, out, clock);
        player.Play(lines);
        if (!options.editorPng.empty()) {
            if (!clock)
                session.Settle();
            session.WritePicture(options.editorPng, out);
        }
    });
}

// The key held in the open editor: what the plug-in made of it while held, and after.
// Each state is read once the values have moved, or after a wait long enough for a loaded
// machine when they do not.
void HoldKeyInEditor(const HostOptions& options, Vst3Instance& instance, std::ostream& out)
{
    constexpr std::chrono::milliseconds kChangeLimit{3000};
    EditorSession session(instance);
    // The view's own windows are mapped and listening before the key goes down.
    session.Settle();
    const auto settleAfter = [&](auto act) {
        const std::vector<double> before = ParameterValues(instance);
        act();
        session.SettleUntil([&] { return ParameterValues(instance) != before; }, kChangeLimit);
        session.Settle();
    };
    settleAfter([&] { session.PressKey(options.editorKey); });
    out << "with key " << options.editorKey << " held:\n";
    PrintParameterValues(out, instance);
    settleAfter([&] { session.ReleaseKey(); });
    out << "with key " << options.editorKey << " released:\n";
    PrintParameterValues(out, instance);
}

// The program and the values asked for, each refusal an error.
void ApplyControllerSettings(const HostOptions& options, Vst3Instance& instance, std::ostream& out)
{
    if (!options.program && options.parameters.empty())
        return;
    if (options.program) {
        if (!instance.SelectProgram(*options.program))
            throw Vst3HostError("the plug-in refused program " + std::to_string(*options.program));
        out << "program " << *options.program << " chosen\n";
    }
    for (const auto& [id, value] : options.parameters) {
        if (!instance.SetParameter(id, value))
            throw Vst3HostError("the plug-in refused parameter " + std::to_string(id));
    }
    PrintParameterValues(out, instance);
}

} // namespace

const char* HostUsage()
{
    return "usage: corvane_vst3host BUNDLE.vst3 OUTPUT.wav [options]\n"
           "  --seconds S         length of the rendering (default 1)\n"
           "  --rate HZ           sample rate (default the input file's, or 48000)\n"
           "  --block N           block size in samples (default 512)\n"
           "  --notes FILE        note script: notes and parameter changes over time\n"
           "  --input FILE        WAV file fed to the audio inputs\n"
           "  --pcm16             write 16-bit PCM instead of 32-bit float\n"
           "  --tempo BPM         transport tempo (default 120)\n"
           "  --stopped           render with the transport stopped\n"
           "  --offline           offline processing mode\n"
           "  --paced             the plug-in's clock (its test build's) moves with the\n"
           "                      audio: after each block by the block's length, firing\n"
           "                      the timers that fall due; it stands still otherwise\n"
           "                      and inputs fed in real time on the plug-in's own threads\n"
           "                      (media it decodes) are awaited before each block: the\n"
           "                      host plays no faster than they deliver\n"
           "  --misaligned-stack  process entered with the stack 4 bytes off its 16-byte\n"
           "                      alignment, as some hosts do (the 32-bit host only)\n"
           "  --load-state FILE   state given to the plug-in before rendering\n"
           "  --save-state FILE   the plug-in's state after rendering\n"
           "  --program N         program N chosen before rendering\n"
           "  --set ID=VALUE      parameter ID set to the normalized VALUE (0-1) before\n"
           "                      rendering; may be repeated\n"
           "  --editor-png FILE   the editor's picture after rendering (needs an X display)\n"
           "  --editor-drag X,Y,DX,DY\n"
           "                      before rendering, a left-button drag in the editor from\n"
           "                      pixel (X, Y) by (DX, DY); its edits reach the first block,\n"
           "                      and --editor-png is taken after it\n"
           "  --editor-shows RRGGBB\n"
           "                      with --editor-drag, the picture is taken once the editor\n"
           "                      shows a pixel of that colour (hexadecimal)\n"
           "  --editor-script FILE\n"
           "                      before rendering, the editor script's lines played in the\n"
           "                      editor (the editor program's grammar); each edit printed;\n"
           "                      wait and advance move the plug-in's own clock (its test\n"
           "                      build's), which stands still otherwise; the test build\n"
           "                      answers when a line is taken in and painted\n"
           "  --editor-key NAME   before rendering, the X key NAME (such as a) pressed in\n"
           "                      the editor; the parameter values are printed while it is\n"
           "                      held and after its release\n";
}

HostOptions ParseHostOptions(const std::vector<std::string>& args)
{
    HostOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw HostUsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--seconds")
            options.seconds = NumberOption<double>(arg, value(), 0.0, 86400.0);
        else if (arg == "--rate")
            options.sampleRate = NumberOption<int>(arg, value(), 1, 1536000);
        else if (arg == "--block")
            options.blockSize = NumberOption<int>(arg, value(), 1, 1 << 20);
        else if (arg == "--tempo")
            options.tempo = NumberOption<double>(arg, value(), 1.0, 1000.0);
        else if (arg == "--notes")
            options.notes = value();
        else if (arg == "--input")
            options.input = value();
        else if (arg == "--load-state")
            options.loadState = value();
        else if (arg == "--save-state")
            options.saveState = value();
        else if (arg == "--editor-png")
            options.editorPng = value();
        else if (arg == "--editor-drag")
            options.editorDrag = DragOption(arg, value());
        else if (arg == "--editor-shows")
            options.editorShows = ColourOption(arg, value());
        else if (arg == "--editor-script")
            options.editorScript = value();
        else if (arg == "--editor-key")
            options.editorKey = KeyOption(arg, value());
        else if (arg == "--program")
            options.program = NumberOption<int>(arg, value(), 0, 0x7FFFFFFF);
        else if (arg == "--set")
            options.parameters.push_back(ParameterOption(arg, value()));
        else if (arg == "--pcm16")
            options.format = WavSampleFormat::Pcm16;
        else if (arg == "--stopped")
            options.stopped = true;
        else if (arg == "--paced")
            options.paced = true;
        else if (arg == "--offline")
            options.offline = true;
        else if (arg == "--misaligned-stack") {
            if (!kHostCanMisalignTheStack)
                throw HostUsageError("--misaligned-stack is an option of the 32-bit host");
            options.misalignedStack = true;
        }
        else if (arg.size() > 1 && arg[0] == '-')
            throw HostUsageError("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        throw HostUsageError("a bundle and an output file are needed");
    options.bundle = positional[0];
    options.output = positional[1];
    return options;
}

void RunHost(const HostOptions& options, std::ostream& out)
{
    std::optional<WavAudio> input;
    if (!options.input.empty())
        input = ReadWav(options.input);
    const int sampleRate = options.sampleRate.value_or(input ? input->sampleRate : 48000);
    if (input && input->sampleRate != sampleRate)
        throw Vst3HostError(options.input + ": its sample rate " +
                            std::to_string(input->sampleRate) + " is not the session's " +
                            std::to_string(sampleRate));
    std::vector<TimedEvent> timeline;
    if (!options.notes.empty())
        timeline = ReadNoteScript(options.notes, sampleRate);

    Vst3Module module(options.bundle);
    PrintModule(out, module);
    std::vector<ScriptLine> script;
    std::unique_ptr<ProductClock> clock;
    if (options.paced || !options.editorScript.empty()) {
        if (!options.editorScript.empty())
            script = ReadEditorScriptFile(options.editorScript);
        // A script holds the plug-in's clock before the plug-in is made: none of its
        // timers is armed against the wall clock or runs on it before the script's first
        // line.
        clock = HoldClockForScript(Vst3Module::LibraryPath(options.bundle));
        if (options.paced && !clock)
            throw Vst3HostError("--paced needs a test build of the plug-in, whose clock the host moves");
        // A wait only a hang reaches: a feed that delivers nothing for so long has ended.
        constexpr uint64_t kInputWaitMs = 20000;
        if (options.paced)
            ProductClock::PaceInputs(Vst3Module::LibraryPath(options.bundle), kInputWaitMs);
    }
    Vst3Instance instance(module, module.AudioModuleClass());
    PrintInstance(out, instance);
    if (!options.loadState.empty() && !instance.SetState(ReadFileBytes(options.loadState)))
        throw Vst3HostError(options.loadState + ": the plug-in refused the state");
    ApplyControllerSettings(options, instance, out);
    // A picture that cannot be taken fails the run before anything is written.
    if (!options.editorPng.empty() && !options.editorDrag && options.editorScript.empty())
        EditorSession::CheckAvailable(instance);
    if (options.editorDrag) {
        // At the first sample, before the notes there.
        const std::vector<TimedEvent> edits = DragInEditor(options, instance, out);
        timeline.insert(timeline.begin(), edits.begin(), edits.end());
    }
    if (!options.editorScript.empty()) {
        const std::vector<TimedEvent> edits = ScriptInEditor(options, script, clock.get(), instance, out);
        timeline.insert(timeline.begin(), edits.begin(), edits.end());
    }
    if (!options.editorKey.empty())
        HoldKeyInEditor(options, instance, out);

    const vst3::int32 channels = instance.AudioChannelCount(vst3::kOutput);
    if (channels == 0)
        throw Vst3HostError("the plug-in has no audio outputs");
    WavWriter output(options.output, channels, sampleRate, options.format);
    RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = options.blockSize;
    settings.frames = std::llround(options.seconds * sampleRate);
    settings.tempo = options.tempo;
    settings.playing = !options.stopped;
    settings.offline = options.offline;
    settings.misalignedStack = options.misalignedStack;
    // Whole milliseconds of the audio rendered so far, so the clock never runs ahead of it;
    // it outlives the rendering that moves it.
    uint64_t moved = 0;
    if (options.paced) {
        settings.afterBlock = [&clock, &moved, sampleRate](vst3::int64 rendered) {
            const auto due = uint64_t(rendered) * 1000 / uint64_t(sampleRate);
            if (due > moved)
                clock->Advance(due - moved);
            moved = due;
        };
    }
    {
        RenderSession session(instance, settings);
        session.Render(timeline, input ? &*input : nullptr, output);
        PrintOutputEvents(out, session.OutputEvents());
    }
    output.Close();
    out << "wrote " << settings.frames << " frames of " << channels << " channels to "
        << options.output << '\n';
    out << "output level: ";
    PrintLevel(out, MeasureLevel(ReadWav(options.output)));
    out << '\n';

    if (!options.editorPng.empty() && !options.editorDrag && options.editorScript.empty())
        WriteEditorPicture(instance, options.editorPng, out);

    if (!options.saveState.empty()) {
        const std::optional<std::vector<uint8_t>> state = instance.GetState();
        if (!state)
            throw Vst3HostError("the plug-in gave no state to save");
        WriteFileBytes(options.saveState, *state);
        out << "saved " << state->size() << " bytes of state to " << options.saveState << '\n';
    }
}
