// A run-time grammar in a product of the real deliverable, loaded by the test host: when
// the product has loaded, the parse driver runs a Real rule over a stored text, and the
// number the rule captures sets a preset float, whose value the host reads back.
#include "HostTestSupport.h"

#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

constexpr vst3::ParamID kLevel = 32768; // the product's only parameter

// after load -> parse driver <- stored text; the driver's rule is a Real whose capture sets
// the preset float "Level".
std::string WriteGrammarBundle(const TempFolder& folder, const char* text)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* stored = static_cast<CInstPresetString*>(product.Make(root, 536, 5, 30));
    stored->AdoptValues({text, {text}});
    CInst* afterLoad = product.Make(root, 258, 5, 40);
    CInst* parser = product.Make(root, 243, 15, 30);
    CInst* real = product.Make(root, 244, 25, 30);
    root->AddLink(stored, 0, parser, 0);
    root->AddLink(afterLoad, 0, parser, 0); // its trigger starts the parse; its text is empty
    root->AddLink(parser, 0, real, 0);

    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 25, 20));
    name->AdoptValues({"Level", {"Level"}});
    CInst* level = product.Make(root, 189, 35, 30);
    root->AddLink(manager, 0, level, 0);
    root->AddLink(name, 0, level, 2);
    root->AddLink(real, 1, level, 1);
    return WriteNamedBundle(folder, "Grammar", 0x3456789d, *root);
}

TEST(HostGrammar, ANumberParsedWhenTheProductLoadsBecomesTheParametersValue)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"0.25", 0.25}, {"   0.5", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder folder;
        Vst3Module module(WriteGrammarBundle(folder, c.text));
        Vst3Instance instance(module, module.AudioModuleClass());
        // The controller's calls hand the plug-in's queued edits over.
        double value = instance.Controller()->getParamNormalized(kLevel);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (value != c.value && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            value = instance.Controller()->getParamNormalized(kLevel);
        }
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

#endif

} // namespace
