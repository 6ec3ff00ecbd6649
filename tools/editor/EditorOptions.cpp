/*
 * Parses the command line in one pass into an EditorOptions. A word without a leading "--" is the
 * schematic; the others are switches, the size, or options from a table of file names. Every
 * refusal goes through Bad, which throws with the usage text attached.
 */
#include "tools/editor/EditorOptions.h"

#include "tools/editor/EditorExit.h"
#include "tools/hostcommon/HostNumbers.h"

#include <array>
#include <optional>
#include <set>

const char* const kEditorUsage = "usage: corvane_editor SCHEMATIC [--headless] [--size WxH] [--script F] "
                                 "[--answers F] [--log F] [--png F] [--save F] [--toolbox] [--toolbox-png F] "
                                 "[--path-bar]";

namespace {

[[noreturn]] void Bad(const std::string& why)
{
    throw EditorExit(kEditorExitBadInput, why + "\n" + kEditorUsage);
}

// Pairs an option's name with the member it fills, so a new file option needs a table row and a
// grown array size, not another branch.
struct FileOption {
    const char* name;
    std::string EditorOptions::*field;
};
constexpr std::array<FileOption, 6> kFileOptions{{
    {"--script", &EditorOptions::script},
    {"--answers", &EditorOptions::answers},
    {"--log", &EditorOptions::log},
    {"--png", &EditorOptions::png},
    {"--save", &EditorOptions::save},
    {"--toolbox-png", &EditorOptions::toolboxPng},
}};

void ParseSize(const std::string& text, EditorOptions& options)
{
    const size_t x = text.find('x');
    // "640x480" splits at the first x into 640 and 480. Without an x the width stays empty, and an
    // empty width keeps the height from being parsed.
    const std::optional<int> w = x == std::string::npos ? std::nullopt : ParseNumber<int>(text.substr(0, x));
    const std::optional<int> h = w ? ParseNumber<int>(text.substr(x + 1)) : std::nullopt;
    // The two presence tests come first, so no empty optional is dereferenced; Bad does not
    // return, so both values are in range below.
    if (!w || !h || *w < 1 || *h < 1 || *w > kEditorMaxSide || *h > kEditorMaxSide)
        Bad("--size \"" + text + "\" is not WxH of 1 to " + std::to_string(kEditorMaxSide) + " pixels");
    options.width = *w;
    options.height = *h;
}

} // namespace

EditorOptions ParseEditorOptions(const std::vector<std::string>& arguments)
{
    EditorOptions options;
    std::set<std::string> seen;
    bool haveSchematic = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // This tests for the prefix at position zero only, so a word with a single dash counts as
        // the schematic's name.
        if (word.rfind("--", 0) != 0) {
            if (haveSchematic)
                Bad("a second schematic \"" + word + "\"");
            if (word.empty())
                Bad("the schematic's name is empty");
            options.schematic = word;
            haveSchematic = true;
            continue;
        }
        // Only option words enter the set. Values are skipped by value(), so a file name may equal
        // one used earlier.
        if (!seen.insert(word).second)
            Bad(word + " is given twice");
        if (word == "--headless") {
            options.headless = true;
            continue;
        }
        if (word == "--toolbox") {
            options.toolbox = true;
            continue;
        }
        if (word == "--path-bar") {
            options.pathBar = true;
            continue;
        }
        // Takes the next word and moves i past it, whatever it looks like: "--log --png" writes
        // the log to a file named "--png". An empty value is refused like a missing one.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                Bad(word + " needs a value");
            return arguments[++i];
        };
        if (word == "--size") {
            ParseSize(value(), options);
            continue;
        }
        bool known = false;
        for (const FileOption& f : kFileOptions)
            if (word == f.name) {
                // value() moves i, but word still refers to the option itself, so the rest of the
                // loop compares the right name.
                options.*f.field = value();
                known = true;
            }
        if (!known)
            Bad("unknown option " + word);
    }
    if (!haveSchematic)
        Bad("no schematic given");
    // Asking for the toolbox's picture opens the toolbox, wherever the option stood.
    options.toolbox = options.toolbox || !options.toolboxPng.empty();
    return options;
}
