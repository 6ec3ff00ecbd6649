// A Ruby component in a product of the real deliverable: what its code sends out of a
// Float output, fed straight to the plug-in's outputs, is what the test host records.
#include "ProductBundle.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorOut.h"
#include "ruby/component/CInstRubyEdit.h"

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

// What the host records of the bundle at tempo 100 over silence.
WavAudio RenderAtTempo(const TempFolder& folder, const std::string& bundle, int frames)
{
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = 256;
    settings.frames = frames;
    settings.tempo = 100.0;
    WavAudio silence{44100, {std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))}};
    return RenderBundle(folder, bundle, silence, settings);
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
    const WavAudio audio = RenderAtTempo(folder, bundle, 512);
    ASSERT_EQ(audio.channels.size(), 2u);
    for (const std::vector<float>& channel : audio.channels) {
        ASSERT_EQ(channel.size(), 512u);
        EXPECT_EQ(channel.front(), 100.0f + float(library.size()));
        EXPECT_EQ(channel.back(), 100.0f + float(library.size()));
    }
}

// The drawing classes inside the deliverable's own interpreter: saved texts that read
// back equal, a path's hit test and a brush; each adds its bit to the tempo the host hears.
TEST(HostRuby, DrawingObjectsWorkInsideTheDeliverable)
{
    TempFolder folder;
    const std::string bundle = WriteRubyBundle(
        folder, "def event(c, v, t)\n"
                " saved = [Color.new(1, 2, 3, 4), Font.new('Arial', 1.5, 'bold'), StringFormat._load('4096:1:2'),"
                " Pen.new(Color.new(5, 6, 7, 8), 2)]\n"
                " same = saved.zip(Marshal.load(Marshal.dump(saved))).all? { |a, b| a._dump(0) == b._dump(0) }\n"
                " p = GraphicsPath.new; p.addRectangle([0, 0, 2, 1])\n"
                " output(0, v + (same ? 1 : 0) + (p.isVisible([1, 0.5]) ? 2 : 0) +"
                " (HatchBrush.new('cross', Color.new) ? 4 : 0))\n"
                "end");
    const WavAudio audio = RenderAtTempo(folder, bundle, 256);
    ASSERT_EQ(audio.channels.size(), 2u);
    for (const std::vector<float>& channel : audio.channels) {
        ASSERT_EQ(channel.size(), 256u);
        EXPECT_EQ(channel.back(), 107.0f);
    }
}

// The left input through a frame bridge into a Ruby component that sends each frame on,
// played again as a stream to the left output: the host hears its input one block late
// there, and unchanged on the right.
TEST(HostRuby, AFrameRoundTripThroughRubyDelaysTheInputByOneBlock)
{
    TempFolder folder;
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* toFrame = product.Make(root, 1034, 10, 10);
    auto* ruby = static_cast<CInstRubyEdit*>(product.Make(root, CInstRubyEdit::kTypeId, 20, 10));
    ruby->GetInputConnector(0)->SetType(ctValue);
    ruby->GetOutputConnector(0)->SetType(ctValue);
    ruby->SetCode(::CString("def event(c, v, t); output(0, v); end"));
    CInst* toMono = product.Make(root, 1033, 30, 10);
    Connect(root, product.in[0], 0, toFrame, 0);
    Connect(root, toFrame, 0, ruby, 0);
    Connect(root, ruby, 0, toMono, 0);
    Connect(root, toMono, 0, product.out[0], 0);
    Connect(root, product.in[1], 0, product.out[1], 0);
    const std::string bundle = WriteNamedBundle(folder, "Framed", 0x3456789f, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;

    ExpectLeftFramedOneBlockLate(folder, bundle, 1.0f);
}

#endif

} // namespace
