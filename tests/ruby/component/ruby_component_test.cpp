// The Ruby component: its stored form, its connector edits mirrored into Ruby, switching
// it off. Each case runs in a process of its own with its own interpreter.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/handle/CInstHandle.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyJobs.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/ruby/classes/TestPicture.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "base/CLMBitmap.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

struct StoredConnector {
    SHORT type;
    const char* name;
};

// The body as a file of `version` holds it.
struct StoredBody {
    CString code = "x = 1";
    float width = 40, height = 25, statusHeight = 7, restoreHeight = 0.25f;
    BYTE off = 0;
    std::vector<StoredConnector> inputs{{ctString, "text"}, {ctFloat, "gain"}};
    std::vector<StoredConnector> outputs{{ctString, "out"}};
    std::string state{"\x04\x08[\x00", 4};
    std::vector<std::pair<INT, INT>> marks{{2, 1}};

    std::vector<BYTE> Bytes(int version) const
    {
        return ArchiveBytes([&](CArchive& ar) {
            ar << code << width << height;
            if (version > 118)
                ar << statusHeight << restoreHeight;
            if (version > 119)
                ar << off;
            if (version > 115) {
                ar << INT(inputs.size()) << INT(outputs.size());
                for (const auto& c : inputs)
                    ar << c.type << CString(c.name);
                for (const auto& c : outputs)
                    ar << c.type << CString(c.name);
            }
            if (version > 117) {
                ar << INT(state.size());
                ar.Write(state.data(), UINT(state.size()));
            }
            if (version > 152) {
                ar << INT(marks.size());
                for (auto [line, mark] : marks)
                    ar << line << mark;
            } else if (version >= 144) {
                ar << INT(3) << INT(0) << INT(0) << INT(1);
            }
        });
    }
};

class RubyComponentTest : public ::testing::Test {
protected:
    RubyComponentTest()
    {
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
        m_bench.Catalogue().Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    }
    CInstRubyEdit* Make() { return m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId); }
    // Runs code on the component (as its code) and answers the text of its value.
    std::string Run(CInstRubyEdit* component, const char* code)
    {
        component->SetCode(CString(code));
        component->RunCode(false, true);
        EXPECT_EQ(std::string(component->GetStatusText()), "") << code;
        return std::string(component->GetResultText());
    }
    void Eval(CInstRubyEdit* component, const char* code)
    {
        component->PostRubyJob(std::make_shared<CTimedEventSetupGlobalAndInputVars>(component));
        component->PostRubyJob(std::make_shared<CTimedEventRunRubyCode>(component, CString(code)));
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
};

std::vector<BYTE> SaveBody(CInstRubyEdit& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}

} // namespace

TEST_F(RubyComponentTest, ANewComponentHasOneStringInputAndOutputAndABodyOf40By25)
{
    CInstRubyEdit* component = Make();
    ASSERT_EQ(component->GetInputCount(), 1);
    ASSERT_EQ(component->GetOutputCount(), 1);
    EXPECT_EQ(component->GetInput(0)->GetType(), ctString);
    EXPECT_EQ(component->GetOutputConnector(0)->GetType(), ctString);
    EXPECT_EQ(component->GetBodyWidth(), 40.0f);
    EXPECT_EQ(component->GetBodyHeight(), 25.0f);
    EXPECT_EQ(component->GetOutputConnector(0)->GetXOffset(), 42);
    EXPECT_EQ(GetRubyHost().GetState(), CRubyHost::State::running);
    EXPECT_EQ(Run(component, "@ins.inspect"), "[\"\"]");
}

// Every older form loads with the defaults of what it lacks and saves as the current one.
TEST_F(RubyComponentTest, OlderBodiesLoadWithDefaultsAndSaveAsTheCurrentForm)
{
    GetOptions().rubyInterpreterOn = false; // no code runs: the stored state is kept as it is
    const StoredBody body;
    for (int version : {115, 117, 118, 119, 120, 152, 157}) {
        CInstRubyEdit* component = Make();
        ReadArchive(body.Bytes(version), [&](CArchive& ar) { component->LoadBin(ar, int16_t(version)); });

        StoredBody expected = body;
        if (version <= 118) {
            expected.statusHeight = 6.0f;
            expected.restoreHeight = 0.5f;
        }
        if (version <= 115) {
            expected.inputs = {{ctString, ""}};
            expected.outputs = {{ctString, ""}};
        }
        if (version <= 117)
            expected.state.clear();
        if (version < 144)
            expected.marks.clear();
        if (version >= 144 && version <= 152)
            expected.marks = {{2, 1}};
        EXPECT_EQ(SaveBody(*component), expected.Bytes(157)) << "version " << version;
        EXPECT_FALSE(component->IsRubyOff()) << version;
        // A code without methods is not run: its first stored mark is its error.
        EXPECT_EQ(std::string(component->GetStatusText()), version >= 144 ? "Line 3: error" : "") << version;
    }
}

// A mark on the last line a stored number can name is shown counted from one.
TEST_F(RubyComponentTest, AMarkOnTheLargestStoredLineIsShownCountedFromOne)
{
    GetOptions().rubyInterpreterOn = false;
    StoredBody body;
    body.marks = {{2147483647, 1}};
    CInstRubyEdit* component = Make();
    ReadArchive(body.Bytes(157), [&](CArchive& ar) { component->LoadBin(ar, 157); });
    EXPECT_EQ(std::string(component->GetStatusText()), "Line 2147483648: error");
}

// A schematic older than line marks cannot read them after the state: they are left out.
TEST_F(RubyComponentTest, AnEngineOfAnOlderSchematicSavesNoLineMarks)
{
    GetOptions().rubyInterpreterOn = false;
    const StoredBody body;
    for (const int version : {143, 144}) {
        m_bench.Synth().SetVersion(uint16_t(version));
        CInstRubyEdit* component = Make();
        ReadArchive(body.Bytes(157), [&](CArchive& ar) { component->LoadBin(ar, 157); });
        EXPECT_EQ(SaveBody(*component), body.Bytes(version == 143 ? 143 : 157)) << version;
    }
}

TEST_F(RubyComponentTest, BothForceSettingsLeaveItOff)
{
    GetOptions().forceRubyOn = true;
    GetOptions().forceRubyOff = true;
    CInstRubyEdit* component = Make();
    ReadArchive(StoredBody{}.Bytes(157), [&](CArchive& ar) { component->LoadBin(ar, 157); });
    EXPECT_TRUE(component->IsRubyOff());
}

TEST_F(RubyComponentTest, CorruptBodiesEndTheLoadWithTheArchivesError)
{
    GetOptions().rubyInterpreterOn = false;
    StoredBody unknownType;
    unknownType.inputs = {{99, "x"}};
    StoredBody tooManyBytes;
    tooManyBytes.state = "abc";
    std::vector<BYTE> cutState = tooManyBytes.Bytes(157);
    cutState.resize(cutState.size() - 3 - 4 - 8); // the state's bytes and the marks gone
    std::vector<BYTE> hugeCount = StoredBody{}.Bytes(157);
    const std::vector<BYTE> prefix = ArchiveBytes([](CArchive& ar) { ar << CString("x = 1") << 40.0f << 25.0f; });
    std::vector<BYTE> hugeInputs = prefix;
    const std::vector<BYTE> rest = ArchiveBytes([](CArchive& ar) {
        ar << 7.0f << 0.25f << BYTE(0) << INT(0x7fffffff) << INT(1);
    });
    hugeInputs.insert(hugeInputs.end(), rest.begin(), rest.end());
    for (const auto& bytes : {unknownType.Bytes(157), cutState, hugeInputs}) {
        CInstRubyEdit* component = Make();
        EXPECT_THROW(ReadArchive(bytes, [&](CArchive& ar) { component->LoadBin(ar, 157); }), CArchiveException);
    }
}

// The connector edits a user makes are mirrored into the Ruby arrays, once the code has
// run; the code then runs again against the new list.
TEST_F(RubyComponentTest, ConnectorEditsAreMirroredIntoTheRubyArrays)
{
    CInstRubyEdit* component = Make();
    ASSERT_EQ(Run(component, "@ins.inspect"), "[\"\"]");
    Eval(component, "$intern_ins.replace([1, 2, 3]); $intern_outs.replace([:a, :b])");
    struct Case {
        void (CInstRubyEdit::*edit)(int);
        int index;
        const char* ins;
        const char* outs;
    };
    const Case cases[] = {
        {&CInstRubyEdit::OnInputInserted, 0, "[nil, 1, 2, 3]", "[:a, :b]"},
        {&CInstRubyEdit::OnInputRemoved, 1, "[nil, 2, 3]", "[:a, :b]"},
        {&CInstRubyEdit::OnOutputInserted, 1, "[nil, 2, 3]", "[:a, nil, :b]"},
        {&CInstRubyEdit::OnOutputRemoved, 0, "[nil, 2, 3]", "[nil, :b]"},
    };
    component->SetCode(CString("[@ins, @outs].inspect"));
    for (const Case& c : cases) {
        (component->*c.edit)(c.index);
        EXPECT_EQ(std::string(component->GetResultText()), std::string("[") + c.ins + ", " + c.outs + "]");
    }
    component->OnInputMoved(2, true); // a move swaps with the neighbour
    EXPECT_EQ(std::string(component->GetResultText()), "[[nil, 3, 2], [nil, :b]]");
    component->OnOutputMoved(0, false);
    EXPECT_EQ(std::string(component->GetResultText()), "[[nil, 3, 2], [:b, nil]]");
}

TEST_F(RubyComponentTest, AnEditBeforeAnyRunChangesNothingInRuby)
{
    auto* sample = new CInstRubyEdit(CInstRubyEdit::kTypeId, nullptr, nullptr, 0, 0); // no engine: never runs
    sample->OnInputInserted(0);
    EXPECT_FALSE(sample->HasInputsArray());
    EXPECT_EQ(std::string(sample->GetResultText()), "");
    delete sample;
}

TEST_F(RubyComponentTest, SwitchingOffTwiceHasNoSecondEffectAndOnRunsTheCodeAgain)
{
    CInstRubyEdit* component = Make();
    ASSERT_EQ(Run(component, "$runs = ($runs || 0) + 1"), "1");
    component->SetRubyOff(true, true);
    const CString message = component->GetStatusText();
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(std::string(component->GetResultText()), "");
    component->SetStatusText(CString("kept"), -1);
    component->SetRubyOff(true, true);
    EXPECT_EQ(std::string(component->GetStatusText()), "kept");
    EXPECT_FALSE(component->RunCode(false, true)); // refused while off
    component->SetRubyOff(false, false);
    EXPECT_EQ(std::string(component->GetResultText()), "2");
}

namespace {
// The window's services, counting the repaints of whole components with their thread.
class CountingView : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    void RedrawInstance(CSchematicWnd*, CInst* component) override
    {
        if (std::this_thread::get_id() == painter)
            ++repaints[component];
        else
            ++offThread;
    }
    std::thread::id painter = std::this_thread::get_id();
    std::map<CInst*, int> repaints;
    int offThread = 0;
};
} // namespace

// Switching off and on repaints the component; from another thread only at the window's
// next flush, on the window's thread.
TEST_F(RubyComponentTest, SwitchingOffOrOnRepaintsTheComponentOnTheWindowThread)
{
    CountingView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    int windowStandIn = 0;
    m_bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    CInstRubyEdit* component = Make();

    std::thread([&] { component->SetRubyOff(true, true); }).join(); // as a posting thread does
    EXPECT_TRUE(component->IsRubyOff());
    EXPECT_EQ(view.repaints[component], 0);
    {
        UiLockGuard ui; // the window thread while no UI thread runs
        m_bench.Synth().FlushPendingRepaints();
        EXPECT_EQ(view.repaints[component], 1);
        component->SetRubyOff(false, false);
        EXPECT_EQ(view.repaints[component], 2); // at once on the window thread
        component->SetRubyOff(false, false);
        EXPECT_EQ(view.repaints[component], 2); // no change, no repaint
    }
    EXPECT_EQ(view.offThread, 0);
    m_bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
}

// In the editor a new component starts with the default snippet of the product's data
// folder; a file too large for a snippet leaves the code empty and says so.
TEST_F(RubyComponentTest, ANewComponentInTheEditorStartsWithTheDefaultSnippet)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("ruby_snippet_" + std::to_string(::getpid()));
    fs::create_directories(data / "Corvane/Snippets");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const fs::path snippet = data / "Corvane/Snippets/{default}.txt";
    const auto write = [&](const std::string& text) { std::ofstream(snippet, std::ios::binary) << text; };
    struct Case {
        const char* what;
        int runMode;
        std::string file; // "-": none
        std::string code;
        std::string status;
    };
    const std::string huge(size_t(1) << 20 | 1, '#');
    const Case cases[] = {
        {"no file", kRunModeEditor, "-", "", ""},
        {"a snippet", kRunModeEditor, "x = 6\n'ok'", "x = 6\n'ok'", ""},
        {"too large", kRunModeEditor, huge, "",
         "The default code snippet is larger than 1048576 bytes: " + snippet.string()},
        {"a plug-in", 3, "x = 1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(snippet);
        if (c.file != "-")
            write(c.file);
        ScopedRunMode mode(c.runMode);
        CInstRubyEdit* component = Make();
        EXPECT_EQ(std::string(component->GetCode()), c.code);
        EXPECT_EQ(std::string(component->GetStatusText()), c.status);
        if (!c.code.empty()) {
            EXPECT_EQ(std::string(component->GetResultText()), "ok"); // it ran
        }
    }
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}

TEST_F(RubyComponentTest, FailuresInTheCodeAndInInitBecomeItsStatusText)
{
    CInstRubyEdit* component = Make();
    struct Case {
        const char* code;
        bool runInit;
        const char* status;
        bool off; // cut by the time-out: switched off
    };
    GetOptions().rubyTimeout = 200;
    const Case cases[] = {
        {"raise 'boom'", false, "Line 1: boom", false},
        {"def init\n raise 'in init'\nend", true, "Line 2: in init (in method 'init')", false},
        {"loop {}", false, CInstRubyEdit::kSwitchOffMessage, true},
        {"def init\n loop {}\nend", true, CInstRubyEdit::kSwitchOffMessage, true},
    };
    for (const Case& c : cases) {
        component->SetCode(CString(c.code));
        component->RunCode(c.runInit, true);
        EXPECT_EQ(std::string(component->GetStatusText()), c.status) << c.code;
        EXPECT_TRUE(component->HasError());
        EXPECT_EQ(component->IsRubyOff(), c.off) << c.code;
        if (c.off) {
            component->SetCode(CString("0"));
            component->SetRubyOff(false, false);
        }
    }
    EXPECT_EQ(Run(component, "6 * 7"), "42");
}

TEST_F(RubyComponentTest, TheStoredRubyStateRoundTrips)
{
    CInstRubyEdit* component = Make();
    ASSERT_EQ(Run(component, "def saveState = [1, 'two']\n def loadState(v) = ($loaded = v)\n 0"), "0");
    const std::vector<BYTE> saved = SaveBody(*component);
    CInstRubyEdit* copy = Make();
    ReadArchive(saved, [&](CArchive& ar) { copy->LoadBin(ar, 157); });
    EXPECT_EQ(SaveBody(*copy), saved);
    EXPECT_EQ(Run(Make(), "$loaded.inspect"), "[1, \"two\"]");
}

// The drawing values a saveState returns come back equal from the stored state: the
// Bitmap as a reference into the engine's pool, or with the pool switch at 0 as its
// pixels in PNG.
TEST_F(RubyComponentTest, DrawingValuesInTheStoredStateComeBackEqual)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    const ScratchFolder folder;
    const std::string file = WriteTestPicture(folder);
    // The same picture in the engine's pool: a reference names its position there.
    CBitmapPool& pool = m_bench.Synth().GetBitmapPool();
    const int position = int(pool.GetCount());
    pool.Add(new CLMBitmap(MakeTestPicture()));
    const std::string reference = "\"" + BitmapPoolReferenceText(position) + "\"";
    const std::string code = "def saveState = [Color.new(1, 2, 3, 4), Font.new('Arial', 1.5, 'bold'), "
                             "StringFormat._load('4096:1:2'), Pen.new(Color.new(5, 6, 7, 8), 2), Bitmap.new('" + file +
                             "')]\n"
                             "def loadState(v) = ($loaded = v[0, 4].map { |o| o._dump(0) } + "
                             "[v[4]._dump(0)[0, 8], v[4].widthPixels, v[4].lock.toArray.size])\n0";
    const std::string texts = "[\"1:2:3:4\", \"Arial:1.500000:1\", \"4096:1:2\", \"5:6:7:8:2.000000\", ";
    const struct {
        bool references;
        std::string loaded;
    } cases[] = {
        {true, texts + reference + ", 16, 512]"},
        {false, texts + "\"89504e47\", 16, 512]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.references ? "pool references" : "pictures");
        m_bench.Synth().SetBitmapPoolReferences(c.references);
        CInstRubyEdit* component = Make();
        ASSERT_EQ(Run(component, code.c_str()), "0");
        const std::vector<BYTE> saved = SaveBody(*component);
        CInstRubyEdit* copy = Make();
        ReadArchive(saved, [&](CArchive& ar) { copy->LoadBin(ar, 157); });
        EXPECT_EQ(Run(Make(), "$loaded.inspect"), c.loaded);
    }
    m_bench.Synth().SetBitmapPoolReferences(true);
}

namespace {
class CPlainEvent : public CTimedEventBase {
public:
    CPlainEvent(CInst* target, int* runs) : CTimedEventBase(target, 0.0), m_runs(runs) {}
    void Execute() override { ++*m_runs; }

private:
    int* m_runs;
};
} // namespace

// A runaway chain of events aimed at a Ruby component dies out: from the 10001st event
// of one scheduler run on, the component is switched off.
TEST_F(RubyComponentTest, The10001stEventOfARunSwitchesItsComponentOff)
{
    CInstRubyEdit* component = Make();
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    int runs = 0;
    for (int i = 0; i < CTimedEventScheduler::kEventLimit; ++i)
        scheduler.Post(new CPlainEvent(component, &runs));
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    EXPECT_FALSE(component->IsRubyOff());
    for (int i = 0; i <= CTimedEventScheduler::kEventLimit; ++i)
        scheduler.Post(new CPlainEvent(component, &runs));
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    EXPECT_EQ(runs, 2 * CTimedEventScheduler::kEventLimit + 1);
    EXPECT_TRUE(component->IsRubyOff());
    EXPECT_TRUE(component->HasError());
}

namespace {
class CWindowOutputJob : public CTimedEventBase {
public:
    CWindowOutputJob(CInst* target, int* runs) : CTimedEventBase(target, 0.0), m_runs(runs) {}
    void RunOnRubyThread() override { GetRubyHost().AddWindowOutput(new CPlainEvent(GetTarget(), m_runs)); }

private:
    int* m_runs;
};
} // namespace

// What a job leaves for the window runs at the next window tick, not during the post.
TEST_F(RubyComponentTest, WindowEventsOfAJobRunAtTheNextTick)
{
    CInstRubyEdit* component = Make();
    int runs = 0;
    ASSERT_TRUE(GetRubyHost().PostJob(std::make_shared<CWindowOutputJob>(component, &runs)));
    EXPECT_EQ(runs, 0);
    m_bench.Synth().GetScheduler()->RunAudioBlock(nullptr, 0, 1, false); // the window queue runs before the clock
    EXPECT_EQ(runs, 0);
    m_bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(runs, 1);
}

namespace {
// Counts its deletions and notes the thread of the last one.
class CCountedRubyEdit : public CInstRubyEdit {
public:
    using CInstRubyEdit::CInstRubyEdit;
    ~CCountedRubyEdit() override
    {
        ++deletions;
        deletingThread = std::this_thread::get_id();
    }
    static inline int deletions = 0;
    static inline std::thread::id deletingThread;
};

// Lets the collector run (as a clean-up does) until the deletions arrive on the UI
// thread's queue and are drained; answers whether they all arrived.
bool CollectAndDrain(int expected)
{
    for (int round = 0; round < 20 && CCountedRubyEdit::deletions < expected; ++round) {
        UiThread::RunOneDrain();
        GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([](CTestBodyJob&) { GetRubyHost().CollectAfterJob(); }));
    }
    UiThread::RunOneDrain();
    return CCountedRubyEdit::deletions == expected;
}
} // namespace

// A component removed for good leaves its engine at once and lives until its Ruby object
// is collected; it is then deleted on our UI thread, never by the interpreter, touching
// neither its module nor its engine (also when both went first).
TEST_F(RubyComponentTest, ARemovedComponentIsDeletedOnTheUiThreadOnceItsObjectIsCollected)
{
    CCountedRubyEdit::deletions = 0;
    // The module goes while the engine lives.
    CInstCustom* module = m_bench.MakeModule();
    auto* inModule = m_bench.Make<CCountedRubyEdit>(CInstRubyEdit::kTypeId, module);
    ASSERT_EQ(Run(inModule, "$kept = $intern_this; 1"), "1");
    m_bench.Top()->GetContents().RemoveComponent(module);
    module->ClearConnectorsAndCleanup();
    EXPECT_TRUE(inModule->IsCleanedUp());
    EXPECT_EQ(inModule->GetInputCount(), 0);
    EXPECT_FALSE(inModule->RunCode(false, true)); // its clean-up was its last job
    EXPECT_EQ(CCountedRubyEdit::deletions, 0);
    // Held by user code, its object outlives the collection; the globals read nil now.
    EXPECT_FALSE(CollectAndDrain(1));
    auto probe = EvalJob("[$intern_this, $intern_ins].inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(probe));
    EXPECT_EQ(probe->result, "[nil, nil]");
    ASSERT_TRUE(GetRubyHost().PostJob(EvalJob("$kept = nil")));
    EXPECT_TRUE(CollectAndDrain(1));
    EXPECT_EQ(CCountedRubyEdit::deletingThread, std::this_thread::get_id()); // the drain's, not the interpreter's
    EXPECT_NE(CCountedRubyEdit::deletingThread, probe->thread);

    // The whole engine goes first; one of its components never had a Ruby object.
    auto bench = std::make_unique<EngineBench>();
    bench->Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
    auto* ran = bench->Make<CCountedRubyEdit>(CInstRubyEdit::kTypeId);
    ASSERT_EQ(Run(ran, "@ins.size"), "1");
    GetOptions().rubyInterpreterOn = false;
    bench->Make<CCountedRubyEdit>(CInstRubyEdit::kTypeId);
    GetOptions().rubyInterpreterOn = true;
    bench.reset();
    EXPECT_EQ(CCountedRubyEdit::deletions, 1);
    EXPECT_TRUE(CollectAndDrain(3));

    // With the interpreter off in the settings nothing takes the clean-up: deleted at once.
    bench = std::make_unique<EngineBench>();
    bench->Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
    ASSERT_EQ(Run(bench->Make<CCountedRubyEdit>(CInstRubyEdit::kTypeId), "2"), "2");
    GetOptions().rubyInterpreterOn = false;
    bench.reset();
    EXPECT_EQ(CCountedRubyEdit::deletions, 4);
}

// Deleting a Ruby component through the editing handle leaves the deletion to its
// collector, as removing its module does: it is cleaned up at once and deleted later on the
// UI thread, never twice.
TEST_F(RubyComponentTest, DeletingOneThroughTheHandleCleansUpNowAndDeletesOnCollection)
{
    CCountedRubyEdit::deletions = 0;
    auto* ruby = m_bench.Make<CCountedRubyEdit>(CInstRubyEdit::kTypeId);
    ASSERT_EQ(Run(ruby, "1"), "1");
    const CInstHandle handle(ruby);
    handle.TakeOut();
    handle.DeleteComponent();
    EXPECT_TRUE(ruby->IsCleanedUp());
    EXPECT_EQ(ruby->GetInputCount(), 0);
    EXPECT_EQ(CCountedRubyEdit::deletions, 0);
    EXPECT_TRUE(CollectAndDrain(1));
}
