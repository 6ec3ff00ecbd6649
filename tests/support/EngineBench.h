#pragma once
// The test bench of the engine: an engine with its top module, a test catalogue, and
// helpers to make, link, trigger and pull components, to turn archives into bytes and
// back, and to put the process-wide settings and trigger limits back between tests.
#include "engine/protocol/CInst.h"
#include "engine/modules/CInstCustom.h"
#include "base/COptions.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/TestTypeRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EngineBench {
public:
    // The catalogue is installed before the engine is built; the engine's registry then
    // applies the trigger-limit setting.
    EngineBench();
    ~EngineBench();
    EngineBench(const EngineBench&) = delete;
    EngineBench& operator=(const EngineBench&) = delete;

    TestCatalogue& Catalogue() { return m_catalogue; }
    CSynth& Synth() { return *m_synth; }
    CInstCustom* Top() { return m_synth->GetTopModule(); }

    // A component of class T in a module (the top module by default).
    template <class T = CInst>
    T* Make(int typeId, CInstCustom* module = nullptr, int16_t x = 0, int16_t y = 0)
    {
        module = module ? module : Top();
        T* component = new T(typeId, m_synth.get(), module, x, y);
        module->GetContents().AddComponent(component);
        return component;
    }
    // A module (type 1) inside another.
    CInstCustom* MakeModule(CInstCustom* parent = nullptr);

private:
    TestCatalogue m_catalogue;
    std::unique_ptr<CSynth> m_synth;
};

// A link in the module that holds both components.
CLink* Link(CInst* from, int output, CInst* to, int input);
// A trigger with a fresh call id through one of the component's outputs.
CallId Trigger(CInst* component, int output = 0);

// The merged value at one of the component's inputs, asked with a fresh call id.
int PullInt(CInst* component, int input = 0);
float PullFloat(CInst* component, int input = 0);
bool PullBoolean(CInst* component, int input = 0);
CString PullString(CInst* component, int input = 0);
std::vector<int>* PullIntArray(CInst* component, int input = 0);
std::vector<float>* PullFloatArray(CInst* component, int input = 0);
std::vector<CString>* PullStringArray(CInst* component, int input = 0);

// The bytes an archive holds after write stored into it.
std::vector<BYTE> ArchiveBytes(const std::function<void(CArchive&)>& write);
// Runs read on a loading archive over the bytes; throws what the archive throws.
void ReadArchive(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read);
std::vector<BYTE> SaveToBytes(CInst& component);
void LoadFromBytes(CInst& component, const std::vector<BYTE>& bytes, int16_t fileVersion);

// Puts the process-wide trigger limits back to their state before any mode was applied.
void ResetTriggerLimitsForTest();

// Keeps the process-wide settings and trigger limits of a test from leaking into others.
class ScopedEngineSettings {
public:
    ScopedEngineSettings();
    ~ScopedEngineSettings();

private:
    COptions m_options;
};

// Collects the texts of message boxes while it lives.
class MessageBoxCapture {
public:
    MessageBoxCapture();
    ~MessageBoxCapture();
    const std::vector<std::string>& Texts() const { return *m_texts; }

private:
    std::shared_ptr<std::vector<std::string>> m_texts;
};
