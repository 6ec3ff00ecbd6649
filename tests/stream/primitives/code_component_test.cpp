// The code component: texts compiled into connectors and sound through the engine's
// compile and render path, what survives a save and reload, the error mark and the
// previous code that keeps sounding, and the stored bodies of earlier versions.
#include "codegen/asm/image/CodeSaveTarget.h"
#include "codegen/asm/text/AssembleCode.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/SchematicLoad.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the code component in two ways: by editing its text, as an editor would, and by loading
// bodies written byte by byte in the layouts of several versions. CodeBench creates components,
// applies texts and renders a short block; WriteBody and LoadBody do the same job for stored
// forms. The tests then look at connectors, spares, error marks and samples. The sound constants
// are sums of powers of two, so rendered samples are compared for exact equality. A component must
// have its text applied, or be loaded and attached, before its stream connectors are linked.
constexpr int kSamples = 16;

void DefineCodeTypes(TestCatalogue& catalogue)
{
    // Both kinds start with a String output alone. It stays output 0, so declared stream outputs
    // count from 1 and a text with one streamout gives an output count of 2.
    catalogue.Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
    catalogue.Define(CInstStreamCode::kDspTypeId, {}, {ctString});
    catalogue.Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
}

class CodeBench : public ModuleBench {
public:
    CodeBench()
    {
        DefineCodeTypes(Catalogue());
        // One class serves both type ids; the id a component is created under decides whether its
        // text is read as DSP code or as assembler.
        Catalogue().Register<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
        Catalogue().Register<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        Catalogue().Register<CInstFPOut>(CInstFPOut::kTypeId);
    }
    CInstStreamCode* Code(const char* text, int type = CInstStreamCode::kDspTypeId)
    {
        auto* code = Create<CInstStreamCode>(type);
        Edit(code, text);
        return code;
    }
    static void Edit(CInstStreamCode* code, const char* text)
    {
        // Only the text is set, so the state's markers keep their defaults. The connectors are
        // updated by the time this returns, and the tests inspect them without a recompile.
        CMultiLineStateData state;
        state.text = text;
        code->ApplyEditState(state);
    }
    CInstFPOut* Output() { return Create<CInstFPOut>(CInstFPOut::kTypeId); }
    // A fresh compilation through the engine, then a run of samples from the start.
    std::vector<float> Render(CInstFPOut* output, bool right = false)
    {
        // Recompiling on each call means a second call, for instance for the right channel,
        // repeats the block instead of continuing it. It also shows which code the engine picks up
        // after a failed edit.
        Synth().Recompile(false);
        output->ProcessSamples(0, kSamples, 2);
        const float* buffer = right ? output->GetRightBuffer() : output->GetLeftBuffer();
        return std::vector<float>(buffer, buffer + kSamples);
    }
};

std::vector<float> Ramp(float start, float step)
{
    std::vector<float> values;
    // Each value is computed from its index, not by adding up. Ramp(0.5, 0.25) gives 0.5, 0.75,
    // 1.0 and ends at 4.25.
    for (int i = 0; i < kSamples; ++i)
        values.push_back(start + step * float(i));
    return values;
}

std::vector<std::string> Names(const CInst& component, bool outputs)
{
    // The connector getters are not const, so the cast lets a const component be passed; nothing
    // is changed through it. With outputs set, the first name is that of the String output, which
    // is empty.
    auto& inst = const_cast<CInst&>(component);
    std::vector<std::string> names;
    int count = outputs ? inst.GetOutputCount() : inst.GetInputCount();
    for (int i = 0; i < count; ++i) {
        CConnectorBase* c = outputs ? static_cast<CConnectorBase*>(inst.GetOutputConnector(int16_t(i)))
                                    : inst.GetInputConnector(int16_t(i));
        names.push_back(c->GetName().GetString());
    }
    return names;
}

template <class T>
T* Find(CInstCustom* module, int index)
{
    // The index is the order of creation within the module. A component of another class gives
    // null, which callers must check before use.
    return dynamic_cast<T*>(module->GetContents().GetComponents()[size_t(index)]);
}

// A ramp source feeds a filter; the filter declared two outputs more, one linked to the
// right channel and one unlinked, before an edit took both declarations away.
TEST(CodeComponentTest, TwoComponentsSoundTheSameAfterSaveAndReloadWithTheirConnectors)
{
    ScopedEngineSettings settings;
    CodeBench bench;
    CInstStreamCode* ramp = bench.Code("streamout ramp; float ph;\r\nramp = ph; ph = ph + 0.125;\r\n");
    CInstStreamCode* filter = bench.Code(
        "streamin x; streamout y; streamout extra; streamout unused;\r\ny = x * 2 + 0.5;\r\n");
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(filter->IsErrorMarked());
    EXPECT_EQ(Names(*filter, false), (std::vector<std::string>{"x"}));
    EXPECT_EQ(Names(*filter, true), (std::vector<std::string>{"", "y", "extra", "unused"}));
    Connect(ramp, 1, filter, 0);
    Connect(filter, 1, output, 0);
    Connect(filter, 2, output, 1);

    // Dropping both declarations treats them differently: extra is linked to the right channel and
    // stays as an output, while unused has no link and moves to the spares.
    CodeBench::Edit(filter, "streamin x; streamout y;\r\ny = x * 2 + 0.5;\r\n");
    EXPECT_EQ(Names(*filter, true), (std::vector<std::string>{"", "y", "extra"}));
    EXPECT_EQ(filter->GetSpareOutputs().size(), 1u);
    // The source yields 0, 0.125, 0.25 and the filter doubles and adds 0.5, giving 0.5, 0.75, 1.0:
    // the ramp expected below.
    const std::vector<float> left = bench.Render(output);
    const std::vector<float> right = bench.Render(output, true);
    EXPECT_EQ(left, Ramp(0.5f, 0.25f));
    // A surplus output is silent, in a slot of its own (not the engine's area at 0).
    EXPECT_EQ(right, std::vector<float>(kSamples, 0.0f));
    EXPECT_GT(filter->R2L_GetOffset(0, 2), filter->R2L_GetOffset(0, 1));

    const std::vector<BYTE> bytes = SaveToBytes(*bench.Top());
    CodeBench loaded;
    // The editor's load puts the DirectSound output in the place of type 487.
    loaded.Catalogue().Define(169, {ctMono, ctMono}, {ctString});
    loaded.Catalogue().Register<CInstFPOut>(169);
    // The memory file works directly on the vector's bytes, so the vector must outlive the
    // archive. The cast is needed because the constructor takes a non-const pointer, though
    // loading only reads.
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString error;
    ASSERT_TRUE(LoadSchematic(loaded.Synth(), ar, 157, SchematicLoadSettings(), &error))
        << error.GetString();
    // Creation order was ramp, filter, output, so the filter is component 1 and the output
    // component 2.
    auto* reloaded = Find<CInstStreamCode>(loaded.Top(), 1);
    auto* reloadedOutput = Find<CInstFPOut>(loaded.Top(), 2);
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(reloadedOutput, nullptr);
    EXPECT_EQ(Names(*reloaded, false), (std::vector<std::string>{"x"}));
    // The surplus output survives the reload because its link does, but its name does not: no
    // declaration in the text supplies one any more. The spare output is gone altogether.
    EXPECT_EQ(Names(*reloaded, true), (std::vector<std::string>{"", "y", ""}));
    EXPECT_EQ(reloaded->GetOutputConnector(2)->GetLinkCount(), 1);
    EXPECT_TRUE(reloaded->GetSpareOutputs().empty());
    EXPECT_TRUE(reloaded->GetSpareInputs().empty());
    EXPECT_FALSE(reloaded->HasStoredImage()); // the text is compiled, not the stored image
    EXPECT_EQ(loaded.Render(reloadedOutput), left);
    EXPECT_EQ(loaded.Render(reloadedOutput, true), right);
}

TEST(CodeComponentTest, DeclarationsShapeConnectorsOffsetsAndSpares)
{
    ScopedEngineSettings settings;
    CodeBench bench;
    CInstStreamCode* code = bench.Code("streamin a; streamin b; streamout c;\r\nc = a + b;\r\n");
    EXPECT_EQ(code->GetInputCount(), 2);
    EXPECT_EQ(code->GetOutputCount(), 2);
    // Inputs are two units apart: input 0 sits at 3 and input 1 at 5.
    EXPECT_EQ(code->GetInputConnector(1)->GetYOffset(), 5);
    EXPECT_EQ(code->GetOutputConnector(1)->GetYOffset(), 3); // level with input 0
    int next = 12528;
    // The allocator takes the next free offset by pointer. The stream output receives the starting
    // value, 12528, while the String output and the output index 5, which does not exist, both
    // report 0.
    code->R2L_AllocateOffsets(code->NextTriggerId(), &next, 1);
    EXPECT_EQ(code->R2L_GetOffset(0, 1), 12528);
    EXPECT_EQ(code->R2L_GetOffset(0, 0), 0);
    EXPECT_EQ(code->R2L_GetOffset(0, 5), 0);

    // An unlinked output taken away goes to the spares and comes back for the next one.
    CInstFPOut* output = bench.Output();
    Connect(code, 1, output, 0);
    // The pointer is kept to show that the same connector object comes back from the spares under
    // the new name d, not a new one that merely looks alike.
    CConnectorIn* b = code->GetInputConnector(1);
    CodeBench::Edit(code, "streamin a; streamout c;\r\nc = a;\r\n");
    EXPECT_EQ(code->GetInputCount(), 1);
    ASSERT_EQ(code->GetSpareInputs().size(), 1u);
    CodeBench::Edit(code, "streamin a; streamin d; streamout c;\r\nc = a - d;\r\n");
    EXPECT_EQ(code->GetInputConnector(1), b);
    EXPECT_EQ(std::string(b->GetName().GetString()), "d");
    EXPECT_TRUE(code->GetSpareInputs().empty());

    // A linked output stays with its name while the text no longer declares it, and
    // leaves once unlinked.
    CodeBench::Edit(code, "streamin a;\r\n");
    EXPECT_EQ(Names(*code, true), (std::vector<std::string>{"", "c"}));
    ASSERT_EQ(code->GetOutputConnector(1)->GetLinkCount(), 1);
    Disconnect(code->GetOutputConnector(1)->GetLinks()[0]);
    // The unlinked output leaves when its properties are updated, so the test asks for that update
    // itself. Only the String output is then left.
    code->UpdateOutputProperties(1);
    EXPECT_EQ(code->GetOutputCount(), 1);
    EXPECT_EQ(code->GetSpareOutputs().size(), 1u);
}

// A consumer's Mono spreads upstream through the generic declared connectors and stays
// across a recompile of the text.
TEST(CodeComponentTest, GenericConnectorsAdoptTheConsumersStreamType)
{
    ScopedEngineSettings settings;
    CodeBench bench;
    CInstStreamCode* source = bench.Code("streamout s; s = 1;");
    CInstStreamCode* filter = bench.Code("streamin a; streamout c; streamdoubleout d;\r\nc = a;\r\n");
    CInstFPOut* output = bench.Output();
    Connect(source, 1, filter, 0);
    Connect(filter, 1, output, 0);
    // Attaching the output starts the spread from its Mono input back through the filter to the
    // source. The unlinked double output follows too, in its own precision, as MonoDouble.
    output->OnAttach();
    EXPECT_EQ(filter->GetOutputConnector(1)->GetType(), ctMono);
    EXPECT_EQ(filter->GetOutputConnector(2)->GetType(), ctMonoDouble);
    EXPECT_EQ(filter->GetInputConnector(0)->GetType(), ctMono);
    EXPECT_EQ(source->GetOutputConnector(1)->GetType(), ctMono);

    // Applying a text declares the connectors as generic again, so this edit shows that the
    // adopted types are kept and not reset. The source's constant 1 then comes out as 2.
    CodeBench::Edit(filter, "streamin a; streamout c; streamdoubleout d;\r\nc = a * 2;\r\n");
    EXPECT_EQ(filter->GetOutputConnector(1)->GetType(), ctMono);
    EXPECT_EQ(filter->GetInputConnector(0)->GetType(), ctMono);
    EXPECT_EQ(source->GetOutputConnector(1)->GetType(), ctMono);
    EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, 2.0f));
}

// A value input feeds the variable of its name when the code is bound and whenever a
// new value arrives; a stream input does not.
TEST(CodeComponentTest, AValueInputFeedsItsVariableOnEveryTrigger)
{
    constexpr int kArraySource = 970;
    ScopedEngineSettings settings;
    CodeBench bench;
    bench.Catalogue().Define(kArraySource, {}, {ctFloatArray});
    bench.Catalogue().Register<CValueInst>(kArraySource);
    auto* table = bench.Create<CValueInst>(kArraySource);
    table->floats = std::vector<float>{1, 2, 3, 4};
    CInstStreamCode* code = bench.Code("floatarrayin tab[4]; streamout o;\r\no = tab[1];\r\n");
    ASSERT_FALSE(code->IsErrorMarked()) << code->GetCodeText().GetString();
    ASSERT_EQ(code->GetInputCount(), 1);
    EXPECT_EQ(code->GetInputConnector(0)->GetType(), ctFloatArray);
    CInstFPOut* output = bench.Output();
    Connect(table, 0, code, 0);
    Connect(code, 1, output, 0);
    bench.Synth().Recompile(false);
    // The recompile comes first, so the trigger reaches code that is already in place. The text
    // reads tab[1], the second element: 2 in the first table and 6 in the next.
    Trigger(table);
    output->ProcessSamples(0, kSamples, 2);
    EXPECT_EQ(output->GetLeftBuffer()[0], 2.0f);

    // There is no recompile this time, so the new table can only reach the running code through
    // the trigger.
    table->floats = std::vector<float>{5, 6, 7, 8};
    Trigger(table);
    output->ProcessSamples(0, kSamples, 2);
    EXPECT_EQ(output->GetLeftBuffer()[0], 6.0f);
}

// The stop offset is where the broken statement, or the block holding it, begins.
TEST(CodeComponentTest, ABrokenTextMarksItsStopLineAndTheOldCodeKeepsSounding)
{
    struct Case {
        const char* what;
        int type;
        const char* good;
        const char* broken;
        const char* fixed;
        // Counted from 0, like the value GetErrorLine returns.
        int line;
        float before, after;
    };
    const Case cases[] = {
        {"DSP statement", CInstStreamCode::kDspTypeId,
         "streamout o;\r\nfloat a = 0.5;\r\no = a;\r\n", "streamout o;\r\nfloat a = 0.5;\r\no = a\r\n",
         "streamout o;\r\nfloat a = 0.5;\r\no = a * 3;\r\n", 2, 0.5f, 1.5f},
        {"DSP block", CInstStreamCode::kDspTypeId,
         "streamout o;\r\nstage(2)\r\n{\r\n  o = 0.25;\r\n  o = o * 2;\r\n}\r\n",
         "streamout o;\r\nstage(2)\r\n{\r\n  o = 0.25;\r\n  o = o * 2\r\n}\r\n",
         "streamout o;\r\nstage(2)\r\n{\r\n  o = 0.25;\r\n  o = o * 4;\r\n}\r\n", 1, 0.5f, 1.0f},
        {"assembler", CInstStreamCode::kAsmTypeId,
         "streamout o; float a = 0.5;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n",
         "streamout o; float a = 0.5;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0\r\n",
         "streamout o; float a = 2;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n", 2, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEngineSettings settings;
        CodeBench bench;
        CInstStreamCode* code = bench.Code(c.good, c.type);
        CInstFPOut* output = bench.Output();
        Connect(code, 1, output, 0);
        ASSERT_FALSE(code->IsErrorMarked());
        EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, c.before));

        CodeBench::Edit(code, c.broken);
        EXPECT_TRUE(code->IsErrorMarked());
        // The mark is also visible on the enclosing module.
        EXPECT_TRUE(bench.Top()->HasError());
        EXPECT_EQ(code->GetErrorLine(), c.line);
        EXPECT_EQ(code->GetOutputCount(), 2);
        // Render recompiles the whole synth, so the old sound here proves that the component still
        // hands out its last good code, not merely that the earlier compilation was left running.
        EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, c.before));

        CodeBench::Edit(code, c.fixed);
        EXPECT_FALSE(code->IsErrorMarked());
        EXPECT_EQ(code->GetErrorLine(), -1);
        EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, c.after));
    }
}

// ---- Stored bodies ---------------------------------------------------------------------

struct Body {
    int16_t version;
    CString text;
    int inputs = 0;
    // Counts stored stream outputs only. The String output is not included, so a body with 1 here
    // loads as a component with 2 outputs.
    int outputs = 0;
    std::vector<std::pair<int, int>> markers; // the current form's pairs, or old values
    int imageTarget = 0;                      // 0: none stored
    CString imageText;
};

std::vector<BYTE> WriteBody(const Body& body)
{
    // A presence byte comes first, then the image if there is one. The image is assembled here and
    // saved in today's form whatever the body's version, so with an older version number the form
    // does not match what the reader expects.
    auto image = [&](CArchive& ar) {
        ar << BYTE(body.imageTarget ? 1 : 0);
        if (body.imageTarget)
            AssembleCode(body.imageText, body.imageTarget)->Save(ar);
    };
    return ArchiveBytes([&](CArchive& ar) {
        // From 154 on, sizes and connector counts lead and the image comes last; before that the
        // image comes first and the text precedes the sizes. The writes must keep this exact
        // order, as the archive holds no field names.
        if (body.version >= 154) {
            ar << 16.0f << 16.0f << BYTE(body.inputs) << BYTE(body.outputs) << body.text;
            ar << INT(body.markers.size());
            for (auto [line, value] : body.markers)
                ar << INT(line) << INT(value);
            image(ar);
            return;
        }
        image(ar);
        ar << body.text << 16.0f << 16.0f << BYTE(body.inputs) << BYTE(body.outputs);
        // Fields of the older layout with arbitrary contents; no test expects to find them again
        // in the loaded component.
        ar << CString("discarded") << BYTE(7);
        if (body.version >= 86)
            ar << BYTE(0);
        if (body.version >= 153) {
            ar << INT(body.markers.size());
            for (auto [line, value] : body.markers)
                ar << INT(line) << INT(value);
        } else if (body.version >= 144) {
            // This form has one value per line and no line numbers, so the position is the line.
            // The pairs (0,3), (1,0), (2,1) are written as the count 3 followed by 3, 0, 1.
            ar << INT(body.markers.size());
            for (auto [line, value] : body.markers)
                ar << INT(value);
        }
    });
}

CInstStreamCode* LoadBody(CodeBench& bench, const Body& body, int type = CInstStreamCode::kDspTypeId)
{
    auto* code = bench.Create<CInstStreamCode>(type);
    // The same version number must drive both the writing and the reading, or the fields would be
    // read out of step. Attaching comes after the load, as the tests expect compiled code and
    // upgraded text from what this returns.
    ReadArchive(WriteBody(body), [&](CArchive& ar) { code->LoadBin(ar, body.version); });
    code->OnAttach();
    return code;
}

TEST(CodeComponentTest, OldBodiesLoadWithTheirTextsUpgraded)
{
    const std::string compat = CInstStreamCode::kCompatibilityLine;
    const char* dsp112 = "streamout o;\r\nstage ( 1 ) { o = 1; }\r\nstage(2) { o = o; }\r\n";
    struct Case {
        int16_t version;
        int type;
        const char* stored;
        std::string expected;
    };
    // The cases fix two borders. At 112 stage 1 becomes stage 2 and the compatibility line is put
    // in front; at 138 only the line is added; from 139 on the text is left alone. Stage 3 in the
    // assembler text shows that other numbers are not touched.
    const Case cases[] = {
        {112, CInstStreamCode::kDspTypeId, dsp112,
         compat + "streamout o;\r\nstage(2) { o = 1; }\r\nstage(2) { o = o; }\r\n"},
        {112, CInstStreamCode::kAsmTypeId, "streamout o;\r\nstage 1 ;\r\nstage 3;\r\n",
         compat + "streamout o;\r\nstage2;\r\nstage 3;\r\n"},
        {138, CInstStreamCode::kDspTypeId, dsp112, compat + dsp112},
        {139, CInstStreamCode::kDspTypeId, dsp112, dsp112},
        {150, CInstStreamCode::kDspTypeId, dsp112, dsp112},
        {154, CInstStreamCode::kDspTypeId, dsp112, dsp112},
        {157, CInstStreamCode::kDspTypeId, dsp112, dsp112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ScopedEngineSettings settings;
        CodeBench bench;
        Body body{c.version, c.stored};
        body.outputs = 1;
        CInstStreamCode* code = LoadBody(bench, body, c.type);
        EXPECT_EQ(std::string(code->GetEditState().text.GetString()), c.expected);
        EXPECT_FALSE(code->IsErrorMarked()) << code->GetCodeText().GetString();
        EXPECT_EQ(code->GetOutputCount(), 2);
    }
    // Neither part is stage 1: the first number is 12 and the second runs on into a longer word. A
    // plain search for the digit would rewrite both.
    CString notStageOne = "stage(12); stage1x;";
    EXPECT_FALSE(CInstStreamCode::UpgradeStageNumbering(notStageOne, CInstStreamCode::kDspKind));
}

TEST(CodeComponentTest, MarkersOfEveryStoredFormReadAsLinePairs)
{
    const std::map<int32_t, int32_t> expected = {{0, 3}, {2, 1}};
    for (int16_t version : {int16_t(144), int16_t(153), int16_t(157)}) {
        SCOPED_TRACE(version);
        ScopedEngineSettings settings;
        CodeBench bench;
        Body body{version, "streamout o;\r\no = 1;\r\n"};
        body.markers = version < 153 ? std::vector<std::pair<int, int>>{{0, 3}, {1, 0}, {2, 1}}
                                     : std::vector<std::pair<int, int>>{{0, 3}, {2, 1}};
        EXPECT_EQ(LoadBody(bench, body)->GetEditState().markers, expected);
    }
}

TEST(CodeComponentTest, AStoredImageRunsOnlyInPlaceOfATextAndForThisTarget)
{
    const char* image = "streamout o; float a = 0.75;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n";
    struct Case {
        const char* what;
        int16_t version;
        const char* text;
        int target;
        bool taken;
        float sound; // NaN: the empty text declares no output
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The two targets are numbered 1 and 2, so 3 minus one of them gives the other.
    const int own = kAsmBuildTarget, other = 3 - kAsmBuildTarget;
    // The image plays 0.75 and the text 0.25, so the sample value tells which of the two ran.
    const Case cases[] = {
        {"exported: no text", 157, "", own, true, 0.75f},
        {"a text is compiled", 157, "streamout o; float a = 0.25;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n",
         own, false, 0.25f},
        {"other target", 157, "", other, false, none},
        {"older image form", 154, "", own, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEngineSettings settings;
        CodeBench bench;
        Body body{c.version, c.text};
        body.outputs = 1;
        body.imageTarget = c.target;
        body.imageText = image;
        CInstStreamCode* code = LoadBody(bench, body, CInstStreamCode::kAsmTypeId);
        EXPECT_EQ(code->HasStoredImage(), c.taken);
        EXPECT_EQ(code->R2L_GetString(0, 0).IsEmpty(), !code->GetCodeImage());
        // Only an image for the other processor, with no text to fall back on, is an error.
        EXPECT_EQ(code->IsErrorMarked(), c.target != kAsmBuildTarget);
        // NaN compares unequal even to itself, so it has to be recognised with isnan. These rows
        // end before the render, as an empty text for the own target leaves no stream output to
        // link.
        if (std::isnan(c.sound)) {
            // The empty text compiles and declares no output; an image for the other
            // processor is not replaced by it, so its stored connectors stay.
            EXPECT_EQ(code->GetOutputCount(), c.target == own ? 1 : 2);
            if (c.target != own) {
                EXPECT_EQ(code->GetCodeImage(), nullptr) << "nothing runs";
            }
            continue;
        }
        CInstFPOut* output = bench.Output();
        Connect(code, 1, output, 0);
        EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, c.sound));
    }
}

// An export stores the image without the text; loaded as an export, the component runs
// that image, and only the assembler kind has a listing to show.
TEST(CodeComponentTest, AnExportCarriesOnlyTheImageAndRunsIt)
{
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {
        {CInstStreamCode::kDspTypeId, "streamout o; o = 0.75;"},
        {CInstStreamCode::kAsmTypeId, "streamout o; float a = 0.75;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScopedEngineSettings settings;
        CodeBench bench;
        CInstStreamCode* code = bench.Code(c.text, c.type);
        // The flag must be set before saving: it makes SaveBin write the image and leave the text
        // empty.
        bench.Synth().GetRegistry()->m_exporting = true;
        const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { code->SaveBin(ar); });

        CodeBench exported;
        exported.Synth().GetRegistry()->m_exporting = true;
        auto* loaded = exported.Create<CInstStreamCode>(c.type);
        ReadArchive(bytes, [&](CArchive& ar) { loaded->LoadBin(ar, 157); });
        loaded->OnAttach();
        EXPECT_TRUE(loaded->HasStoredImage());
        EXPECT_TRUE(loaded->GetEditState().text.IsEmpty());
        EXPECT_TRUE(loaded->GetCodeText().IsEmpty());
        // The DSP kind shows its translated text here, which an export does not carry. The
        // assembler kind shows a dump of the image, and that can still be made.
        EXPECT_EQ(loaded->R2L_GetString(0, 0).IsEmpty(), c.type == CInstStreamCode::kDspTypeId);
        CInstFPOut* output = exported.Output();
        Connect(loaded, 1, output, 0);
        EXPECT_EQ(exported.Render(output), std::vector<float>(kSamples, 0.75f));
    }
}

// A product for the other processor stores its text assembled for that processor, and
// only while the writer holds the save target; the build's own target comes back after.
TEST(CodeComponentTest, AnExportStoresTheImageOfTheSaveTarget)
{
    const int other = kAsmBuildTarget == 2 ? 1 : 2;
    struct Case {
        const char* what;
        bool otherTarget;
        int storedMask;
    };
    const Case cases[] = {
        {"own processor", false, kAsmBuildTarget},
        {"other processor", true, other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEngineSettings settings;
        CodeBench bench;
        CInstStreamCode* code = bench.Code("streamout o; o = 0.75;", CInstStreamCode::kDspTypeId);
        bench.Synth().GetRegistry()->m_exporting = true;
        std::vector<BYTE> bytes;
        {
            // The optional opens the scope only for the other processor. The surrounding braces
            // end it before the check below, which relies on its destructor having put the build's
            // own target back.
            std::optional<CodeSaveTargetScope> target;
            if (c.otherTarget)
                target.emplace(other);
            bytes = ArchiveBytes([&](CArchive& ar) { code->SaveBin(ar); });
        }
        EXPECT_EQ(GetCodeSaveTarget(), kAsmBuildTarget);
        ReadArchive(bytes, [&](CArchive& ar) {
            float width = 0, height = 0;
            BYTE inputs = 0, outputs = 0, images = 0;
            CString text;
            // Starts at -1 so that the expected 0 must really have been read from the archive.
            INT markers = -1;
            // Reads the current layout field by field. Taking the image byte straight after the
            // marker count works only because an export has no markers; otherwise their pairs
            // would lie between the two.
            ar >> width >> height >> inputs >> outputs >> text >> markers >> images;
            EXPECT_TRUE(text.IsEmpty());
            EXPECT_EQ(markers, 0);
            // A failed ASSERT leaves only this lambda, which is enough to keep the image load from
            // reading bytes that are not there.
            ASSERT_EQ(images, 1);
            CCodeImage image;
            // The image is loaded on its own because the component would not take one for the
            // other processor, and its target could not be inspected that way.
            image.Load(ar, 157);
            EXPECT_EQ(image.GetTargetMask(), c.storedMask);
            EXPECT_FALSE(image.IsFailed());
        });
    }
}

// A loaded text that does not compile has no earlier code to fall back on: the component
// is silent, keeps the connectors it was stored with and marks the error.
TEST(CodeComponentTest, ABrokenTextAfterALoadIsSilentWithItsConnectors)
{
    ScopedEngineSettings settings;
    CodeBench bench;
    Body body{157, "streamin i;\r\nstreamout o;\r\no = i * 2\r\n"};
    // These stored counts, not the declarations in the text, supply the connectors, since the text
    // fails on its last line.
    body.inputs = 1;
    body.outputs = 1;
    CInstStreamCode* code = LoadBody(bench, body);
    EXPECT_TRUE(code->IsErrorMarked());
    EXPECT_EQ(code->GetErrorLine(), 2);
    EXPECT_EQ(code->GetInputCount(), 1);
    EXPECT_EQ(code->GetOutputCount(), 2);
    CInstStreamCode* source = bench.Code("streamout s; s = 1;");
    CInstFPOut* output = bench.Output();
    Connect(source, 1, code, 0);
    Connect(code, 1, output, 0);
    // The source feeds a constant 1, so working code would give 2. Zeros show that the component
    // neither computes nor passes its input through.
    EXPECT_EQ(bench.Render(output), std::vector<float>(kSamples, 0.0f));
}

TEST(CodeComponentTest, TheStringOutputIsTheTranslationOrTheImageDump)
{
    ScopedEngineSettings settings;
    CodeBench bench;
    CInstStreamCode* dsp = bench.Code("streamout o; o = 1;");
    CInstStreamCode* asmCode = bench.Code("streamout o;", CInstStreamCode::kAsmTypeId);
    EXPECT_EQ(dsp->R2L_GetString(0, 0), dsp->GetCodeText());
    EXPECT_NE(std::string(dsp->GetCodeText().GetString()).find("streamout o"), std::string::npos);
    // The assembler text has a declaration and no instructions, yet it still yields an image that
    // can be dumped.
    EXPECT_EQ(asmCode->R2L_GetString(0, 0), asmCode->GetCodeImage()->Dump());
    EXPECT_TRUE(asmCode->R2L_GetString(0, 1).IsEmpty());
}

} // namespace
