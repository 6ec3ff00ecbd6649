#pragma once
// A stand-in zenity on PATH for the desktop dialogs' tests, and the debug log they write.
#include "platform/win/DebugLog.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The debug log while it lives.
class LogLines {
public:
    LogLines() : m_before(SetDebugLogHook([this](const char* text) { lines.push_back(text); })) {}
    ~LogLines() { SetDebugLogHook(m_before); }
    bool Has(const std::string& part) const
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    DebugLogHook m_before;
};

// PATH is only the scratch folder while it lives; `zenity` there is a script of the body.
class StandInPath {
public:
    StandInPath() : m_before(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", folder.Path().c_str(), 1);
    }
    ~StandInPath() { setenv("PATH", m_before.c_str(), 1); }
    void Zenity(const std::string& body)
    {
        const std::filesystem::path script = folder.Path() / "zenity";
        std::ofstream(script) << "#!/bin/sh\n" << body << '\n';
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // A zenity that notes its arguments, one a line, before it runs the body.
    void RecordingZenity(const std::string& body)
    {
        Zenity("for a in \"$@\"; do echo \"$a\" >> \"${0%/*}/arguments\"; done\n" + body);
    }
    std::string Arguments() const { return Read("arguments"); }
    // A zenity answering its nth run with the nth answer (exit 0), and cancelling (exit 1)
    // once the answers are used up; the arguments of run n are CallArguments(n).
    void AnsweringZenity(const std::vector<std::string>& answers)
    {
        for (size_t n = 0; n < answers.size(); ++n)
            std::ofstream(folder.Path() / ("answer" + std::to_string(n + 1)), std::ios::binary) << answers[n];
        // PATH holds nothing but zenity: the script uses the shell's own commands alone
        Zenity("d=\"${0%/*}\"; n=0; [ -f \"$d/calls\" ] && read -r n < \"$d/calls\"; n=$((n + 1))\n"
               "echo $n > \"$d/calls\"\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/arguments$n\"; done\n"
               "[ -f \"$d/answer$n\" ] || exit 1\n"
               "while IFS= read -r line; do printf '%s\\n' \"$line\"; done < \"$d/answer$n\"");
    }
    // A zenity answering each row of a form by the first of answers whose label starts
    // with its first text (none: an empty answer), on every run; the 20th run cancels, so
    // that a form that never ends does not hang its test.
    void LabelledZenity(const std::vector<std::pair<std::string, std::string>>& answers)
    {
        std::ofstream labels(folder.Path() / "labels", std::ios::binary);
        for (const auto& [label, answer] : answers)
            labels << label << '\t' << answer << '\n';
        labels.close();
        Zenity(R"sh(d="${0%/*}"; n=0; [ -f "$d/calls" ] && read -r n < "$d/calls"; n=$((n + 1))
echo $n > "$d/calls"
for a in "$@"; do printf '%s\n' "$a" >> "$d/arguments$n"; done
[ $n -lt 20 ] || exit 1
sep=$(printf '\037'); tab=$(printf '\t'); out=""; rows=0
for a in "$@"; do
    case "$a" in
    --add-entry=*|--add-combo=*)
        label="${a#*=}"; answer=""
        while IFS="$tab" read -r prefix value; do
            case "$label" in "$prefix"*) answer="$value"; break;; esac
        done < "$d/labels"
        [ $rows -gt 0 ] && out="$out$sep"
        out="$out$answer"; rows=$((rows + 1));;
    esac
done
printf '%s\n' "$out")sh");
    }
    std::string CallArguments(int n) const { return Read("arguments" + std::to_string(n)); }
    int Calls() const
    {
        const std::string calls = Read("calls");
        return calls.empty() ? 0 : std::stoi(calls);
    }
    ScratchFolder folder;

private:
    std::string Read(const std::string& name) const
    {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string m_before;
};

