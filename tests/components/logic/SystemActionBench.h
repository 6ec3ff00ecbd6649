#pragma once
// The small engine of the system-action tests: a shell-execute and a web-link component
// fed by text and flag sources, a probe on the shell component's output, a scratch folder
// with a copy of the recording program, and the records that program appended.
#include "catalogue/types/ConnectorType.h"
#include "components/logic/CInstShellExecute.h"
#include "components/logic/CInstWebURL.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestComponents.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// One start of the recording program.
struct RecordedRun {
    int pid = -1;
    std::string folder;
    std::vector<std::string> arguments;
};

// Sets an environment variable for the lifetime of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* before = std::getenv(name))
            m_before = before;
        m_had = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            setenv(m_name, m_before.c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_before;
    bool m_had = false;
};

class SystemActionBench {
public:
    static constexpr int kShellExecute = 286;
    static constexpr int kWebLink = 455;

    SystemActionBench()
        : m_bin(m_folder / "bin"), m_record(m_folder / "record.txt"),
          m_recordVariable("CORVANE_RECORD_FILE", m_record)
    {
        m_bench.Catalogue().Define(kShellExecute, {ctString, ctString, ctTrigger, ctBoolean}, {ctTrigger});
        m_bench.Catalogue().Define(kWebLink, {ctString, ctTrigger}, {});
        m_bench.Catalogue().Define(kStringSource, {}, {ctString});
        m_bench.Catalogue().Define(kBoolSource, {}, {ctBoolean});
        m_bench.Catalogue().Define(kProbe, {ctTrigger}, {});
        std::filesystem::create_directories(m_bin);
        std::filesystem::copy_file(CORVANE_ARGUMENT_RECORDER, Recorder());
    }

    EngineBench& Bench() { return m_bench; }
    const ScratchFolder& Folder() const { return m_folder; }
    // The recording program, in a folder of its own.
    std::string Recorder() const { return m_bin + "/recorder"; }

    // The shell component with its four inputs fed; answers the probe on its output.
    CInst* Shell(const std::string& program, const std::string& arguments, bool doNotWait)
    {
        CInst* shell = m_bench.Make<CInstShellExecute>(kShellExecute);
        Text(shell, 0, program);
        Text(shell, 1, arguments);
        Flag(shell, 3, doNotWait);
        m_probe = m_bench.Make<CProbeInst>(kProbe);
        Link(shell, 0, m_probe, 0);
        return shell;
    }
    CInst* WebLink(const std::string& link)
    {
        CInst* web = m_bench.Make<CInstWebURL>(kWebLink);
        Text(web, 0, link);
        return web;
    }
    CProbeInst& Probe() { return *m_probe; }
    // A trigger on the action input.
    static void Trigger(CInst* component, int input) { component->L2R_TriggerId(component->NextTriggerId(), int16_t(input)); }

    // The runs recorded so far.
    std::vector<RecordedRun> Runs() const
    {
        std::vector<RecordedRun> runs;
        std::ifstream in(m_record);
        RecordedRun run;
        for (std::string line; std::getline(in, line);) {
            if (line == "end") {
                runs.push_back(run);
                run = RecordedRun();
            } else if (line.rfind("pid:", 0) == 0) {
                run.pid = std::stoi(line.substr(4));
            } else if (line.rfind("cwd:", 0) == 0) {
                run.folder = line.substr(4);
            } else if (line.rfind("arg:", 0) == 0) {
                run.arguments.push_back(line.substr(4));
            }
        }
        return runs;
    }
    // Waits (at most ten seconds) until count runs are recorded.
    std::vector<RecordedRun> WaitForRuns(size_t count) const
    {
        for (int waited = 0; waited < 2000 && Runs().size() < count; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Runs();
    }
    bool HasRecord() const { return std::filesystem::exists(m_record); }

private:
    static constexpr int kStringSource = 9001;
    static constexpr int kBoolSource = 9002;
    static constexpr int kProbe = 9003;

    void Text(CInst* component, int input, const std::string& text)
    {
        auto* source = m_bench.Make<CValueInst>(kStringSource);
        source->stringValue = text.c_str();
        Link(source, 0, component, input);
    }
    void Flag(CInst* component, int input, bool value)
    {
        auto* source = m_bench.Make<CValueInst>(kBoolSource);
        source->boolValue = value;
        Link(source, 0, component, input);
    }

    EngineBench m_bench;
    ScratchFolder m_folder{"corvane-actions"};
    std::string m_bin;
    std::string m_record;
    ScopedEnvironment m_recordVariable;
    CProbeInst* m_probe = nullptr;
};
