/*
 * Walks a source tree and holds its includes and its CMake links against the layer rules. Checker
 * gathers the files, places each folder on a layer and judges every resolved include; CMakeReader
 * then does the same for the links between targets, calling back into Checker. Both kinds of use
 * end in CheckUse, which records a fault or marks the exception that permits the use. Those marks
 * are why the unused rules can be reported only after all the checks have run.
 */
#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Where a folder stands: folder is the entry of the rules that matched, which may be a parent of
// the folder asked about, and layer is its index in the rules, a larger one standing higher.
struct Placement {
    std::string folder;
    int layer = 0;
};

// A use of one folder by another: an include or a link, at a line of a file.
struct Use {
    std::string file;
    // Stays 0 when the fault concerns a file as a whole; FormatFault then prints no line number.
    int line = 0;
    std::string what; // "includes engine/synth/CSynth.h", "links corvane_shell"
};

bool IsUnder(const std::string& path, const std::string& folder)
{
    // The slash test keeps a folder from claiming a neighbour that merely begins with its name:
    // "view" covers "view/a" but not "viewer/a". The size test before it keeps the index inside
    // the path.
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) &&
                              path[folder.size()] == '/');
}

std::string ParentFolder(const std::string& file)
{
    const size_t slash = file.rfind('/');
    // A file directly in the root gives an empty string, which matches no named folder of the
    // rules.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

bool IsSourceFile(const fs::path& path)
{
    static const std::set<std::string> kExtensions = {".cpp", ".h", ".hpp", ".c", ".S"};
    return kExtensions.count(path.extension().string()) != 0;
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Serves one run: the marks and the report build up in the members, and Run moves the report out
// at its end.
class Checker {
public:
    Checker(const fs::path& root, const LayerRules& rules)
        : m_root(root), m_rules(rules), m_exceptionUsed(rules.exceptions.size(), false),
          m_reachUsed(rules.filesStillReachingUp.size(), false)
    {
    }

    LayeringReport Run()
    {
        std::vector<std::string> sources;
        std::vector<std::string> cmakeFiles;
        CollectFiles(sources, cmakeFiles);
        for (const std::string& file : sources)
            CheckIncludes(file);
        CheckLinks(cmakeFiles);
        // Must come last, since an exception counts as unused until an include or a link has
        // marked it.
        ReportUnusedRules();
        return std::move(m_report);
    }

private:
    // The longest matching folder wins, whatever its layer. With both "shell" and "shell/plugin"
    // in the rules, "shell/plugin/x" is placed by the second, while "shell/other" falls back to
    // "shell". Empty when no entry covers the folder.
    std::optional<Placement> Place(const std::string& folder) const
    {
        std::optional<Placement> best;
        for (size_t layer = 0; layer < m_rules.layers.size(); ++layer) {
            for (const std::string& candidate : m_rules.layers[layer].folders) {
                if (IsUnder(folder, candidate) &&
                    (!best || candidate.size() > best->folder.size()))
                    best = Placement{candidate, int(layer)};
            }
        }
        return best;
    }

    bool IsSkipped(const fs::path& dir) const
    {
        const std::string relative = Relative(dir);
        const std::string name = dir.filename().string();
        // Hidden folders are left out, and so is any folder holding a CMake cache, which marks a
        // build tree whatever its name.
        if (name.starts_with('.') || fs::exists(dir / "CMakeCache.txt"))
            return true;
        // The whole path from the root is compared, so "tests" leaves out the top-level folder
        // alone and not a "stream/tests" further down.
        return std::find(m_rules.skippedFolders.begin(), m_rules.skippedFolders.end(),
                         relative) != m_rules.skippedFolders.end();
    }

    std::string Relative(const fs::path& path) const
    {
        // Gives forward slashes and no "." or ".." detours inside the tree, the form that IsUnder
        // and the paths in the rules rely on.
        return path.lexically_relative(m_root).lexically_normal().generic_string();
    }

    void CollectFiles(std::vector<std::string>& sources, std::vector<std::string>& cmakeFiles)
    {
        for (auto it = fs::recursive_directory_iterator(m_root);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory()) {
                // The folder itself has been visited already; this stops the iterator from
                // descending into it at the next step.
                if (IsSkipped(it->path()))
                    it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file())
                continue;
            if (it->path().filename() == "CMakeLists.txt")
                cmakeFiles.push_back(Relative(it->path()));
            else if (IsSourceFile(it->path()))
                sources.push_back(Relative(it->path()));
        }
        // Directory iteration has no set order; sorting makes the report come out the same on each
        // run. It also decides which faults are listed first.
        std::sort(sources.begin(), sources.end());
        std::sort(cmakeFiles.begin(), cmakeFiles.end());
    }

    // The file of the tree an include names; empty for one outside the tree.
    std::string ResolveInclude(const std::string& file, char quote, const std::string& name) const
    {
        // The root is tried first for both forms of include. Normalising matters because the
        // folder is later cut from this text: "engine/../base/a.h" has to be placed as "base".
        if (fs::is_regular_file(m_root / name))
            return fs::path(name).lexically_normal().generic_string();
        if (quote == '"') {
            const fs::path beside = m_root / ParentFolder(file) / name;
            if (fs::is_regular_file(beside))
                return Relative(beside);
        }
        return {};
    }

    void CheckIncludes(const std::string& file)
    {
        const std::optional<Placement> from = Place(ParentFolder(file));
        // One fault stands for the whole file; without a layer of its own none of its includes
        // could be judged.
        if (!from) {
            Fault({file, 0, ""}, "the folder " + ParentFolder(file) + " has no layer in the rules");
            return;
        }
        // Group 1 is the opening mark, which tells ResolveInclude whether to look beside the file,
        // and group 2 is the name. An include spelled through a macro does not match and is passed
        // over.
        static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
        const std::vector<std::string> lines = ReadLines(m_root / file);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::smatch match;
            if (!std::regex_search(lines[i], match, kInclude))
                continue;
            const std::string target = ResolveInclude(file, match[1].str()[0], match[2].str());
            // System and library headers end here, as they do not resolve to a file of the tree.
            if (target.empty())
                continue;
            const Use use{file, int(i) + 1, "includes " + target};
            if (const std::optional<Placement> to = Place(ParentFolder(target)))
                CheckUse(use, *from, *to);
            // Needs its own test because the layer check alone would let it pass: in the project's
            // rules the component folders stand above the engine object's floor.
            if (target == m_rules.engineObjectHeader)
                CheckEngineObjectInclude(use);
        }
    }

    bool IsComponentFile(const std::string& file) const
    {
        return std::any_of(m_rules.componentFolders.begin(), m_rules.componentFolders.end(),
                           [&](const std::string& folder) { return IsUnder(file, folder); });
    }

    void CheckEngineObjectInclude(const Use& use)
    {
        if (!IsComponentFile(use.file))
            return;
        const auto& allowed = m_rules.componentFilesStillIncludingEngineObject;
        if (std::find(allowed.begin(), allowed.end(), use.file) != allowed.end()) {
            // Remembered so that ReportUnusedRules can tell the entries still needed from those
            // whose file has dropped the include.
            m_allowedFilesSeen.insert(use.file);
            return;
        }
        Fault(use, "a component reaches the engine through the component protocol, not "
                   "the engine object's header");
    }

    void CheckUse(const Use& use, const Placement& from, const Placement& to)
    {
        // Folders are compared as the rules spell them, so two subfolders under one entry may use
        // each other freely. Two different entries on the same layer may not: "devices/audio"
        // using "devices/midi" goes on to the exceptions below.
        if (from.folder == to.folder || to.layer < from.layer)
            return;
        for (size_t i = 0; i < m_rules.exceptions.size(); ++i) {
            const LayerException& exception = m_rules.exceptions[i];
            // Both names must equal the matched entries exactly; a subfolder of an entry would
            // never match. The first hit is marked and ends the search, so a second exception for
            // the same pair stays unmarked and is reported as unused.
            if (exception.from == from.folder && exception.to == to.folder) {
                m_exceptionUsed[i] = true;
                return;
            }
        }
        // Reached only when no exception covers the pair. The permission here is narrower, for one
        // file and one target folder.
        for (size_t i = 0; i < m_rules.filesStillReachingUp.size(); ++i) {
            const FileStillReachingUp& reach = m_rules.filesStillReachingUp[i];
            if (reach.file == use.file && reach.to == to.folder) {
                m_reachUsed[i] = true;
                return;
            }
        }
        const char* where = to.layer == from.layer ? "beside it" : "above it";
        Fault(use, from.folder + " (" + m_rules.layers[size_t(from.layer)].name +
                       ") may not use " + to.folder + " (" +
                       m_rules.layers[size_t(to.layer)].name + "), which stands " + where +
                       ", and no declared exception names the pair");
    }

    // Defined after CMakeReader, whose complete type it needs.
    void CheckLinks(const std::vector<std::string>& cmakeFiles);

    void ReportUnusedRules()
    {
        for (size_t i = 0; i < m_rules.exceptions.size(); ++i) {
            if (!m_exceptionUsed[i])
                m_report.unusedRules.push_back(
                    {"", 0, "the exception " + m_rules.exceptions[i].from + " -> " +
                                m_rules.exceptions[i].to + " is used by nothing"});
        }
        for (size_t i = 0; i < m_rules.filesStillReachingUp.size(); ++i) {
            const FileStillReachingUp& reach = m_rules.filesStillReachingUp[i];
            if (!m_reachUsed[i])
                m_report.unusedRules.push_back(
                    {reach.file, 0, "no longer uses " + reach.to + ": strike it from the list"});
        }
        for (const std::string& file : m_rules.componentFilesStillIncludingEngineObject) {
            if (!m_allowedFilesSeen.count(file))
                m_report.unusedRules.push_back(
                    {file, 0, "no longer includes " + m_rules.engineObjectHeader +
                                  ": strike it from the list"});
        }
    }

    void Fault(const Use& use, const std::string& why)
    {
        // An empty what means that the fault is not about one include or link, so the reason
        // stands alone.
        m_report.faults.push_back(
            {use.file, use.line, use.what.empty() ? why : use.what + ": " + why});
    }

    // CMakeReader uses the root, Place, CheckUse and Fault, so links are judged by the same rules
    // and marks as includes.
    friend class CMakeReader;

    fs::path m_root;
    // Held by reference: the caller's rules must outlive the Checker.
    const LayerRules& m_rules;
    // One mark per exception, at the same index as in the rules; m_reachUsed pairs with
    // filesStillReachingUp in the same way.
    std::vector<bool> m_exceptionUsed;
    std::vector<bool> m_reachUsed;
    std::set<std::string> m_allowedFilesSeen;
    LayeringReport m_report;
};

// One command of a CMakeLists.txt: its name and its arguments with their lines.
struct CMakeCommand {
    std::string name;
    // Nested parentheses appear as arguments of their own, "(" and ")".
    std::vector<std::pair<std::string, int>> args;
};

// Splits the text in one pass over its characters. depth tells what a finished word is: at 0 it
// names the command, deeper it is an argument. So add_library(foo "a b") gives the name
// add_library and the arguments foo and a b. A command whose parenthesis is never closed is
// dropped at the end.
std::vector<CMakeCommand> ParseCMake(const std::string& text)
{
    std::vector<CMakeCommand> commands;
    CMakeCommand current;
    std::string word;
    int line = 1;
    int wordLine = 1;
    int depth = 0;
    bool quoted = false;
    auto endWord = [&] {
        if (word.empty())
            return;
        if (depth == 0)
            current.name = word;
        else
            current.args.emplace_back(word, wordLine);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Counted before the quoted branch, so line breaks inside a string keep the later line
        // numbers right.
        if (c == '\n')
            ++line;
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == '#') {
            // Stops just before the line break, which the next round then counts and takes as the
            // end of a word.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (c == '"') {
            quoted = true;
            wordLine = line;
        } else if (c == '(') {
            // Ends the word while depth is still 0, so that it becomes the command's name and not
            // its first argument.
            endWord();
            if (depth++ > 0)
                current.args.emplace_back("(", line);
        } else if (c == ')') {
            endWord();
            if (--depth == 0) {
                commands.push_back(std::move(current));
                current = {};
            } else if (depth > 0) {
                current.args.emplace_back(")", line);
            }
            // A closing parenthesis without an opening one would leave depth at -1, and the next
            // command would then never be seen as complete; it is brought back to 0.
            depth = std::max(depth, 0);
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            endWord();
        } else {
            if (word.empty())
                wordLine = line;
            word += c;
        }
    }
    return commands;
}

// The commands of our own CMake functions and CMake's own that make a target; the first
// argument names it.
bool DefinesTarget(const std::string& command)
{
    static const std::set<std::string> kDefiners = {
        "corvane_library_folder", "corvane_library", "corvane_plugin_library",
        "add_library", "add_executable"};
    return kDefiners.count(command) != 0;
}

// The arguments of a target function that begin a list other than DEPS.
bool IsListKeyword(const std::string& arg)
{
    // DEPS belongs to the set as well: DepsOf starts collecting at that word and stops at any of
    // the others.
    static const std::set<std::string> kKeywords = {"SOURCES", "LABELS", "SECONDS", "DEPS"};
    return kKeywords.count(arg) != 0;
}

class CMakeReader {
public:
    explicit CMakeReader(Checker& checker) : m_checker(checker) {}

    void Read(const std::vector<std::string>& cmakeFiles)
    {
        // Three passes over all files: expand, collect the targets, then check. The targets must
        // be complete before the first check, as a file may link a target defined in one that
        // sorts after it.
        for (const std::string& file : cmakeFiles)
            m_files[file] = Expanded(file);
        for (const auto& [file, commands] : m_files)
            CollectTargets(file, commands);
        for (const auto& [file, commands] : m_files)
            CheckFile(file, commands);
    }

private:
    using Args = std::vector<std::pair<std::string, int>>;

    // The commands of a file with its own set() variables put in.
    std::vector<CMakeCommand> Expanded(const std::string& file) const
    {
        std::ifstream in(m_checker.m_root / file);
        std::stringstream text;
        text << in.rdbuf();
        std::map<std::string, std::vector<std::string>> vars;
        std::vector<CMakeCommand> commands = ParseCMake(text.str());
        for (CMakeCommand& command : commands) {
            Args expanded;
            for (const auto& [arg, line] : command.args) {
                // Only an argument that is wholly one reference is replaced: "${A}" has size 4 and
                // looks up "A", while "lib_${A}" stays as written. A name this file has not set
                // before also stays as text.
                const auto var = arg.size() > 3 && arg.starts_with("${") && arg.ends_with('}')
                                     ? vars.find(arg.substr(2, arg.size() - 3))
                                     : vars.end();
                if (var == vars.end()) {
                    expanded.emplace_back(arg, line);
                    continue;
                }
                for (const std::string& value : var->second)
                    expanded.emplace_back(value, line);
            }
            command.args = std::move(expanded);
            // Handled after the arguments are expanded and in file order, so a variable can build
            // on its old value: set(X a) and then set(X ${X} b) leave a and b in X.
            if (command.name == "set" && !command.args.empty()) {
                std::vector<std::string>& values = vars[command.args[0].first];
                values.clear();
                for (size_t i = 1; i < command.args.size(); ++i)
                    values.push_back(command.args[i].first);
            }
        }
        return commands;
    }

    void CollectTargets(const std::string& file, const std::vector<CMakeCommand>& commands)
    {
        const std::optional<Placement> place = m_checker.Place(ParentFolder(file));
        for (const CMakeCommand& command : commands) {
            // emplace keeps the first definition of a name. Targets in a folder without a layer
            // are not recorded, so links to them are not judged.
            if (place && DefinesTarget(command.name) && !command.args.empty())
                m_targets.emplace(command.args[0].first, *place);
        }
    }

    void CheckFile(const std::string& file, const std::vector<CMakeCommand>& commands)
    {
        for (const CMakeCommand& command : commands) {
            if (command.args.empty())
                continue;
            // Everything after the target's name is passed on, words such as PRIVATE included;
            // CheckDeps drops what is not a known target.
            if (command.name == "target_link_libraries")
                CheckDeps(file, command.args[0].first,
                          Args(command.args.begin() + 1, command.args.end()));
            else if (DefinesTarget(command.name) && command.name.starts_with("corvane_"))
                CheckDeps(file, command.args[0].first, DepsOf(command.args));
        }
    }

    // For foo SOURCES a.cpp DEPS bar baz LABELS x the result is bar and baz. Words before the
    // first keyword, the target's name among them, are left out.
    static Args DepsOf(const Args& args)
    {
        Args deps;
        bool inDeps = false;
        for (const auto& arg : args) {
            if (IsListKeyword(arg.first))
                inDeps = arg.first == "DEPS";
            else if (inDeps)
                deps.push_back(arg);
        }
        return deps;
    }

    void CheckDeps(const std::string& file, const std::string& owner, const Args& deps)
    {
        std::optional<Placement> from = m_checker.Place(ParentFolder(file));
        // The folder that defines the target decides, even when the link is written in another
        // folder's file; that file's own folder serves only for a target not recorded.
        if (const auto it = m_targets.find(owner); it != m_targets.end())
            from = it->second;
        for (const auto& [dep, line] : deps) {
            const auto to = m_targets.find(dep);
            if (to == m_targets.end())
                continue; // not one of ours
            const Use use{file, line, owner + " links " + dep};
            // Tested inside the loop, so a file without a layer is faulted only for links to the
            // tree's own targets.
            if (!from)
                m_checker.Fault(use, "the folder " + ParentFolder(file) + " has no layer in the rules");
            else
                m_checker.CheckUse(use, *from, to->second);
        }
    }

    Checker& m_checker;
    std::map<std::string, std::vector<CMakeCommand>> m_files;
    // Target name to the place of its defining folder; CheckDeps uses it both for the linking
    // target and for the linked one.
    std::map<std::string, Placement> m_targets;
};

void Checker::CheckLinks(const std::vector<std::string>& cmakeFiles)
{
    CMakeReader(*this).Read(cmakeFiles);
}

} // namespace

LayeringReport CheckLayering(const fs::path& root, const LayerRules& rules)
{
    return Checker(root, rules).Run();
}

std::string FormatFault(const LayeringFault& fault)
{
    // Appended piece by piece: "literal" + std::to_string(...) inserts at the front of a
    // temporary, which GCC's optimiser takes for an overlapping copy (-Wrestrict at -O3).
    std::string text = fault.file.empty() ? std::string("rules") : fault.file;
    if (fault.line > 0)
        text.append(":").append(std::to_string(fault.line));
    text.append(": ").append(fault.message);
    return text;
}
