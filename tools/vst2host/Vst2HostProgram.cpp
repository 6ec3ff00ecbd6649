/*
 * Turns command-line words into options and carries one plug-in through the run they describe.
 * Parsing fails with a usage error before a library is loaded; the run then goes in a fixed order:
 * load, start, restore state, report, play the editor script, render, take the picture, save the
 * chunk. The steps work on the same instance, so a later one sees what earlier ones changed.
 */
#include "tools/vst2host/Vst2HostProgram.h"

#include "tools/hostcommon/EditorScriptPlayer.h"
#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/HostNumbers.h"
#include "tools/hostcommon/NoteScript.h"
#include "tools/hostcommon/ProductClock.h"
#include "tools/vst2host/Vst2EditorPicture.h"
#include "tools/vst2host/Vst2EditorSession.h"
#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"
#include "tools/vst2host/Vst2Render.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

namespace {

// Numeric options go through here, so a word that does not parse ends in a usage error naming the
// option, not in a default value.
template <class T>
T NumberOf(const std::string& option, const std::string& word)
{
    const std::optional<T> value = ParseNumber<T>(word);
    if (!value)
        throw Vst2UsageError(option + " takes a number, not \"" + word + "\"");
    return *value;
}

void ParseSet(const std::string& word, Vst2HostOptions& options)
{
    // Splits at the first equals sign: 3=0.5 gives index 3 and value 0.5. Pairs are appended, so
    // repeated --set options apply in command-line order.
    const size_t equals = word.find('=');
    if (equals == std::string::npos)
        throw Vst2UsageError("--set takes INDEX=VALUE, not \"" + word + "\"");
    options.parameters.emplace_back(NumberOf<int32_t>("--set", word.substr(0, equals)),
                                    NumberOf<float>("--set", word.substr(equals + 1)));
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Shows the id as four characters, highest byte first: 0x41424300 gives "ABC?", since the zero
// byte is not printable. Bytes from 0x80 up become ? whether char is signed or not, as they fail
// one of the two comparisons.
std::string IdText(int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char(uint32_t(id) >> shift & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

} // namespace

const char* Vst2HostUsage()
{
    return "usage: corvane_vst2host LIBRARY.so [--out FILE.wav] [--seconds S] [--rate HZ]\n"
           "       [--block N] [--tempo BPM] [--stopped] [--pcm16] [--notes SCRIPT]\n"
           "       [--input FILE.wav] [--load-chunk FILE] [--save-chunk FILE]\n"
           "       [--host-product TEXT] [--program N] [--set INDEX=VALUE]...\n"
           "       [--editor-png FILE]   the editor's picture after rendering (needs an X display)\n"
           "       [--editor-script FILE] before rendering, the editor script's lines played in the\n"
           "                             editor (the editor program's grammar); each edit printed;\n"
           "                             wait and advance move the plug-in's own clock (its test\n"
           "                             build's), which stands still otherwise; the test build\n"
           "                             answers when a line is taken in and painted\n";
}

Vst2HostOptions ParseVst2HostOptions(const std::vector<std::string>& args)
{
    Vst2HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option; a
        // word beginning with a dash is taken as the value too. arg refers to the option's own
        // element, so it still names the option after i has moved.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw Vst2UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--out") options.output = value();
        else if (arg == "--seconds") options.seconds = NumberOf<double>(arg, value());
        else if (arg == "--rate") options.sampleRate = NumberOf<int>(arg, value());
        else if (arg == "--block") options.blockSize = NumberOf<int>(arg, value());
        else if (arg == "--tempo") options.tempo = NumberOf<double>(arg, value());
        else if (arg == "--stopped") options.stopped = true;
        else if (arg == "--pcm16") options.format = WavSampleFormat::Pcm16;
        else if (arg == "--notes") options.notes = value();
        else if (arg == "--input") options.input = value();
        else if (arg == "--load-chunk") options.loadChunk = value();
        else if (arg == "--save-chunk") options.saveChunk = value();
        else if (arg == "--host-product") options.hostProduct = value();
        else if (arg == "--program") options.program = NumberOf<int>(arg, value());
        else if (arg == "--set") ParseSet(value(), options);
        else if (arg == "--editor-png") options.editorPng = value();
        else if (arg == "--editor-script") options.editorScript = value();
        else if (!arg.empty() && arg[0] == '-') throw Vst2UsageError("unknown option " + arg);
        else if (options.library.empty()) options.library = arg;
        else throw Vst2UsageError("one library only");
    }
    if (options.library.empty())
        throw Vst2UsageError("no library given");
    // The negated comparison also turns away a NaN, for which >= is false. The rate is checked
    // only when given.
    if (options.blockSize <= 0 || !(options.seconds >= 0) || (options.sampleRate && *options.sampleRate <= 0))
        throw Vst2UsageError("block, seconds and rate must be positive");
    return options;
}

void ReportVst2(Vst2Instance& instance, std::ostream& out)
{
    const vst2::Effect& effect = instance.Effect();
    out << "name: " << instance.Text(vst2::effGetEffectName) << '\n';
    out << "product: " << instance.Text(vst2::effGetProductString) << '\n';
    out << "vendor: " << instance.Text(vst2::effGetVendorString) << '\n';
    out << "version: " << instance.Dispatch(vst2::effGetVendorVersion) << '\n';
    out << "id: " << IdText(effect.uniqueID) << ' ' << Hex(uint32_t(effect.uniqueID)) << '\n';
    out << "flags:";
    const std::pair<int32_t, const char*> flags[] = {
        {vst2::effFlagsHasEditor, "editor"}, {vst2::effFlagsCanReplacing, "replacing"},
        {vst2::effFlagsProgramChunks, "chunks"}, {vst2::effFlagsIsSynth, "synth"}};
    for (const auto& [flag, name] : flags)
        if (effect.flags & flag)
            out << ' ' << name;
    out << '\n';
    out << "inputs: " << effect.numInputs << "\noutputs: " << effect.numOutputs << '\n';
    out << "programs: " << effect.numPrograms << '\n';
    // Names are asked by index, so no program has to be selected to read them.
    for (int32_t p = 0; p < effect.numPrograms; ++p) {
        char name[vst2::kVstMaxProgNameLen + 1] = {};
        instance.Dispatch(vst2::effGetProgramNameIndexed, p, -1, name);
        out << "  program " << p << ": " << name << '\n';
    }
    out << "parameters: " << effect.numParams << '\n';
    // The display text is the plug-in's own wording of the current value, so in a run it reflects
    // a chunk, program or --set applied before the report.
    for (int32_t i = 0; i < effect.numParams; ++i)
        out << "  parameter " << i << ": " << instance.Text(vst2::effGetParamName, i, 24) << " = "
            << instance.Text(vst2::effGetParamDisplay, i, 24) << ' '
            << instance.Text(vst2::effGetParamLabel, i, 24) << '\n';
}

void RunVst2Host(const Vst2HostOptions& options, std::ostream& out)
{
    // Declared first and so destroyed last: the instance closes while the clock and the library
    // object still exist.
    Vst2Library library(options.library);
    // A bad line fails the run before the plug-in is made. A script holds the plug-in's
    // clock before then: none of its timers is armed against the wall clock or runs on it
    // before the script's first line.
    std::vector<ScriptLine> script;
    std::unique_ptr<ProductClock> clock;
    if (!options.editorScript.empty()) {
        script = ReadEditorScriptFile(options.editorScript);
        clock = HoldClockForScript(library.Path());
    }
    // The answers are complete before the instance is made, because the plug-in can ask for them
    // from inside its entry.
    Vst2HostAnswers answers;
    if (!options.hostProduct.empty())
        answers.product = options.hostProduct;
    Vst2Instance instance(library, answers);
    WavAudio input;
    if (!options.input.empty())
        input = ReadWav(options.input);
    // The rate given wins, then the input file's, then 48000: with a 44100 Hz file and no --rate
    // the run is at 44100.
    const int rate = options.sampleRate.value_or(input.sampleRate > 0 ? input.sampleRate : 48000);
    instance.Start(float(rate), options.blockSize);
    // The order matters: the chunk is the whole bank, the program is then chosen from it, and
    // single parameters are set last on that program. Turned round, the chunk would overwrite the
    // others.
    if (!options.loadChunk.empty() && !instance.SetChunk(ReadFileBytes(options.loadChunk)))
        throw HostError(options.loadChunk + ": the plug-in refused the chunk");
    if (options.program)
        instance.Dispatch(vst2::effSetProgram, 0, *options.program);
    for (const auto& [index, value] : options.parameters)
        instance.SetParameter(index, value);
    ReportVst2(instance, out);
    // The session ends with this block, so the editor is closed before rendering, while its edits
    // stay in the instance being rendered.
    if (!options.editorScript.empty()) {
        Vst2EditorSession session(instance);
        EditorScriptPlayer(session, out, clock.get()).Play(script);
    }
    if (!options.output.empty()) {
        Vst2RenderSettings settings;
        settings.sampleRate = rate;
        settings.blockSize = options.blockSize;
        // Rounded to the nearest frame: 0.5 seconds at 44100 gives 22050.
        settings.frames = int64_t(std::llround(options.seconds * rate));
        settings.tempo = options.tempo;
        settings.playing = !options.stopped;
        const std::vector<TimedEvent> timeline =
            options.notes.empty() ? std::vector<TimedEvent>{} : ReadNoteScript(options.notes, rate);
        // A plug-in without outputs still gets a one-channel file.
        WavWriter writer(options.output, std::max(instance.Effect().numOutputs, 1), rate, options.format);
        RenderVst2(instance, settings, timeline, options.input.empty() ? nullptr : &input, writer);
        writer.Close();
        out << "rendered: " << settings.frames << " frames\n";
    }
    if (!options.editorPng.empty())
        WriteVst2EditorPicture(instance, options.editorPng, out);
    if (!options.saveChunk.empty()) {
        // Fetched after the script and the render, so the chunk holds the state they left. An
        // empty chunk fails the run before the file is written.
        const std::vector<uint8_t> chunk = instance.GetChunk();
        if (chunk.empty())
            throw HostError("the plug-in gave no chunk");
        WriteFileBytes(options.saveChunk, chunk);
    }
    // Mains go off before the instance's destructor sends effClose.
    instance.Stop();
}
