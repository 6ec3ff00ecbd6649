#pragma once
// The frame library component in a render bench: the Ruby sender on its input 0, value
// sources on its path, name and parameter inputs, and the Ruby recorder on its output.
// The test libraries are CORVANE_FRAME_SCALE_LIBRARY ("Scale": samples times parameter 0,
// recording its arguments) and CORVANE_FRAME_MARKER_LIBRARY (whose loading writes the file
// CORVANE_TEST_LOAD_MARKER names).
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstFrameDll.h"
#include "tests/components/system/dll/RubyFrameBench.h"

#include <dlfcn.h>

#include <string>
#include <vector>

class FrameDllBench : public RubyFrameBench {
public:
    static constexpr int kSourceId = 971; // outputs: String, String, FloatArray

    FrameDllBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstFrameDll::kTypeId, {ctValue, ctString, ctString, ctFloatArray}, {ctValue});
        c.Define(kSourceId, {}, {ctString, ctString, ctFloatArray});
        c.Register<CInstFrameDll>(CInstFrameDll::kTypeId);
        frameDll = bench.Make<CInstFrameDll>(CInstFrameDll::kTypeId);
        source = bench.Make<CValueInst>(kSourceId);
        Link(sender, 0, frameDll, 0);
        Link(frameDll, 0, recorder, 0);
        for (int i = 0; i < 3; ++i)
            Link(source, i, frameDll, i + 1);
        Synth().Recompile(true);
    }

    void SetPath(const std::string& path)
    {
        source->stringValue = CString(path.c_str());
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 1);
    }
    // Path, name and parameters through the inputs, each triggered.
    void SetInputs(const std::string& path, const std::string& name, std::vector<float> parameters)
    {
        SetPath(path);
        source->stringValue = CString(name.c_str());
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 2);
        source->floats = std::move(parameters);
        frameDll->L2R_TriggerId(frameDll->NextTriggerId(), 3);
    }

    // A variable of the scale library as the component's loading left it.
    static int32_t ScaleVariable(const char* name)
    {
        void* library = dlopen(CORVANE_FRAME_SCALE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            return -100;
        const auto* value = static_cast<const int32_t*>(dlsym(library, name));
        const int32_t answer = value ? *value : -200;
        dlclose(library);
        return answer;
    }

    CInstFrameDll* frameDll = nullptr;
    CValueInst* source = nullptr;
};

