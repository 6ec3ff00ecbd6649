// A Ruby component in a product of the real deliverable: what its code sends out of a
// Float output, fed straight to the plug-in's outputs, is what the test host records.
#include "ProductBundle.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/CInstRubyEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// The tempo component into the Ruby component's input, its output into both outputs,
// both connectors made Floats.
std::string WriteRubyBundle(const TempFolder& folder, const char* code)
{
    // The process has one interpreter, which the loaded library's host must start: ours
    // stays off while the product is built.
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* tempo = product.Make(root, 474, 10, 10);
    auto* ruby = static_cast<CInstRubyEdit*>(product.Make(root, CInstRubyEdit::kTypeId, 20, 10));
    ruby->GetInputConnector(0)->SetType(ctFloat);
    ruby->GetOutputConnector(0)->SetType(ctFloat);
    Connect(root, tempo, 0, ruby, 0);
    ruby->SetCode(::CString(code));
    for (int c = 0; c < 2; ++c)
        Connect(root, ruby, 0, product.out[c], 0);
    const std::string bundle = WriteNamedBundle(folder, "Scripted", 0x3456789e, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
}

// The host's tempo reaches the event method, whose output leaves on the audio thread;
// schematicLocation names the library that holds the schematic, so the host hears the
// tempo plus the length of that file's name.
TEST(HostRuby, WhatRubyCodeOutputsReachesTheHost)
{
    TempFolder folder;
    const std::string bundle =
        WriteRubyBundle(folder, "def event(c, v, t); output(0, v + schematicLocation[:filename].size); end");
    std::string library;
    for (const auto& file : std::filesystem::recursive_directory_iterator(bundle))
        if (file.path().extension() == ".so")
            library = file.path().filename().string();
    ASSERT_FALSE(library.empty());
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = 256;
    settings.frames = 512;
    settings.tempo = 100.0;
    WavAudio silence{44100, {std::vector<float>(512), std::vector<float>(512)}};
    const WavAudio audio = RenderBundle(folder, bundle, silence, settings);
    ASSERT_EQ(audio.channels.size(), 2u);
    for (const std::vector<float>& channel : audio.channels) {
        ASSERT_EQ(channel.size(), 512u);
        EXPECT_EQ(channel.front(), 100.0f + float(library.size()));
        EXPECT_EQ(channel.back(), 100.0f + float(library.size()));
    }
}

#endif

} // namespace
