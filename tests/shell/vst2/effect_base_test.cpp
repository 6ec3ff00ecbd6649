// The effect base's dispatcher: the defaults a plain plug-in answers, the program number
// checked, and nothing thrown ever reaching the host.
#include "platform/vst2/EffectBase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class StubEffect final : public vst2::EffectBase {
public:
    StubEffect() : EffectBase(nullptr, 3, 0) {}
    void ProcessReplacing(float**, float**, int32_t) override { throw std::runtime_error("block"); }
    void ProcessAccumulating(float**, float**, int32_t) override {}
    void SetProgram(int32_t program) override { programs.push_back(program); }
    int32_t GetVendorVersion() override { throw std::runtime_error("version"); }
    void Suspend() override { mains.push_back(false); }
    void Resume() override { mains.push_back(true); }
    float GetParameter(int32_t) override { throw std::logic_error("value"); }

    std::vector<int32_t> programs;
    std::vector<bool> mains;
};

vst2::Intptr Dispatch(vst2::Effect* e, int32_t op, vst2::Intptr value = 0, float opt = 0)
{
    return e->dispatcher(e, op, 0, value, nullptr, opt);
}

} // namespace

TEST(EffectBase, AnswersThePlainDefaults)
{
    auto* stub = new StubEffect;
    vst2::Effect* e = stub->GetEffect();
    EXPECT_EQ(e->magic, vst2::kEffectMagic);
    EXPECT_EQ(e->object, stub);
    EXPECT_EQ(e->numPrograms, 3);
    EXPECT_EQ(e->numParams, 1); // a count of 0 shows as 1
    const struct {
        int32_t opcode;
        vst2::Intptr answer;
    } cases[] = {
        {vst2::effGetVstVersion, 2400}, {vst2::effGetPlugCategory, vst2::kPlugCategUnknown},
        {vst2::effGetTailSize, 0}, {999, 0}, {vst2::effGetVendorVersion, 0}, {vst2::effCanDo, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dispatch(e, c.opcode), c.answer) << c.opcode;
    stub->SetFlag(vst2::effFlagsIsSynth, true);
    EXPECT_EQ(Dispatch(e, vst2::effGetPlugCategory), vst2::kPlugCategSynth);

    Dispatch(e, vst2::effSetSampleRate, 0, 96000);
    Dispatch(e, vst2::effSetBlockSize, 256);
    EXPECT_EQ(stub->SampleRate(), 96000);
    EXPECT_EQ(stub->BlockSize(), 256);
    Dispatch(e, vst2::effMainsChanged, 1);
    Dispatch(e, vst2::effMainsChanged, 0);
    EXPECT_EQ(stub->mains, (std::vector<bool>{true, false}));
    for (vst2::Intptr program : {-1, 0, 2, 3})
        Dispatch(e, vst2::effSetProgram, program);
    EXPECT_EQ(stub->programs, (std::vector<int32_t>{0, 2}));

    // What the object throws stays inside.
    float* none[1] = {nullptr};
    e->processReplacing(e, none, none, 16);
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    EXPECT_EQ(Dispatch(e, vst2::effClose), 1);
}

// An object without an editor: no rectangle (and the host's pointer cleared, so a host
// that reads it anyway finds none), no open, and a close or idle that does nothing.
TEST(EffectBase, WithoutAnEditorTheEditorCallsAnswerNothing)
{
    auto* stub = new StubEffect;
    vst2::Effect* e = stub->GetEffect();
    EXPECT_FALSE(e->flags & vst2::effFlagsHasEditor);
    vst2::Rect stale{};
    vst2::Rect* rect = &stale;
    EXPECT_EQ(e->dispatcher(e, vst2::effEditGetRect, 0, 0, &rect, 0), 0);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(e->dispatcher(e, vst2::effEditGetRect, 0, 0, nullptr, 0), 0);
    int parent = 0;
    EXPECT_EQ(e->dispatcher(e, vst2::effEditOpen, 0, 0, &parent, 0), 0);
    EXPECT_EQ(Dispatch(e, vst2::effEditIdle), 0);
    EXPECT_EQ(Dispatch(e, vst2::effEditClose), 0);
    EXPECT_EQ(Dispatch(e, vst2::effClose), 1);
}
