// The energy monitor component over a host of the test standing for the managed runtime
// and the vendor's bridge: starting, reading and the answers' readings, failed calls that
// drop the host, a bridge that cannot be created, and the platform's own host.
#include "components/hardware/owl/CInstOWL.h"
#include "components/hardware/owl/OwlAnswer.h"
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/DriverProbes.h"
#include "platform/win/UiThread.h"
#include "tests/components/hardware/ValueBench.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

namespace {

constexpr int kOwlType = 1032;
constexpr int kProbeType = 942;

// What every host the component binds answers, and what it saw.
struct BridgeScript {
    // The fixture owns one script that outlives every host, so counts and calls add up across
    // hosts, and a test can change an answer between two triggers.
    bool bindFails = false;
    bool createFails = false;
    // An empty optional stands for a call that failed, which is different from a call that
    // returned a number.
    std::map<std::string, std::optional<int>> ints{{"init", 1}, {"available", 1}};
    // "0" is a valid answer with no readings; the component shows it as waiting for data.
    std::optional<std::string> query = std::string("0");
    int binds = 0;
    int creates = 0;
    int stops = 0;
    std::vector<std::string> calls; // "bridge number: method"
};

// Each bind of the component gets a new instance, and all of them write to the same script by
// reference.
class CScriptedHost final : public OwlBridgeHost {
public:
    explicit CScriptedHost(BridgeScript& script) : m_script(script) {}
    bool Bind() override
    {
        ++m_script.binds;
        return !m_script.bindFails;
    }
    bool CreateBridge() override
    {
        // Counted even when creation then fails. The number marks the log entries of this host, so
        // a test can tell which bridge received a call.
        m_bridge = ++m_script.creates;
        return !m_script.createFails;
    }
    std::optional<int> CallInt(const char* method) override
    {
        Log(method);
        // A method the script does not list gets an empty optional from the map, so it behaves as
        // a failed call.
        return m_script.ints[method];
    }
    std::optional<std::string> CallText(const char* method) override
    {
        Log(method);
        return m_script.query;
    }
    void Stop() override { ++m_script.stops; }

private:
    void Log(const char* method) { m_script.calls.push_back(std::to_string(m_bridge) + ": " + method); }
    BridgeScript& m_script;
    int m_bridge = 0;
};

class OwlTest : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        // Inputs are start, read and the selected id. Outputs are connected, status, ids, values
        // and the selected value, in the order the accessors below read them.
        m_bench.Catalogue().Define(kOwlType, {ctTrigger, ctTrigger, ctInt},
                                   {ctBoolean, ctString, ctIntArray, ctFloatArray, ctFloat});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger}, {});
        // The probe loads any file that exists: the fake vendor library stands for the
        // vendor's native ones.
        SetVendorLibraryFiles(VendorFamily::owl, {CORVANE_FAKE_VENDOR_FULL});
        // Warnings and queued UI work from earlier tests are cleared before the component exists,
        // so message counts start at zero.
        ResetDriverProbeWarnings();
        UiThread::RunOneDrain();
        m_owl = m_bench.Make<CInstOWL>(kOwlType);
        // Has to be set before the first start, so that no trigger reaches the platform's own
        // host.
        m_owl->SetBridgeHostFactory([this] { return std::make_unique<CScriptedHost>(m_script); });
        m_channel = LinkInt(m_owl, 2, 0);
        m_probe = m_bench.Make<CProbeInst>(kProbeType);
        // Output k goes to probe input k, so the numbers from Fired are the output positions.
        for (int k = 0; k < 5; ++k)
            Link(m_owl, k, m_probe, k);
    }
    void TearDown() override
    {
        // The component is taken out of its parent before it is deleted, so the parent keeps no
        // pointer to it. The drain afterwards runs what is still queued, so that it does not spill
        // into the next test.
        m_bench.Top()->GetContents().RemoveComponent(m_owl);
        delete m_owl;
        UiThread::RunOneDrain();
        ResetVendorLibraryFiles(VendorFamily::owl);
    }
    std::string Status() { return m_owl->R2L_GetString(0, 1).GetString(); }
    std::vector<int> Ids() { return *m_owl->R2L_GetIntArray(0, 2); }
    std::vector<float> Values() { return *m_owl->R2L_GetFloatArray(0, 3); }
    float Value() { return m_owl->R2L_GetFloat(0, 4); }

    BridgeScript m_script;
    CInstOWL* m_owl = nullptr;
    CValueInst* m_channel = nullptr;
    CProbeInst* m_probe = nullptr;
};

TEST_F(OwlTest, StartAndReadThroughTheBridge)
{
    TriggerInput(m_owl, 1);
    EXPECT_EQ(Status(), "Not Started") << "a read before a start changes nothing";
    EXPECT_TRUE(m_script.calls.empty());
    // The read still announces outputs 1 to 4 although no bridge was called. Output 0 is left out
    // because the connected state did not change.
    EXPECT_TRUE(Fired(m_probe) == (std::vector<int>{1, 2, 3, 4}));

    TriggerInput(m_owl, 0);
    EXPECT_EQ(Status(), "Started");
    EXPECT_TRUE(m_owl->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Fired(m_probe), (std::vector<int>{0, 1, 2, 3, 4}));

    TriggerInput(m_owl, 1);
    EXPECT_EQ(Status(), "Connected - Waiting for OWL data");
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(Value(), 0.0f);
    EXPECT_EQ(Fired(m_probe), (std::vector<int>{0, 1, 2, 3, 4})) << "connected changed: output 0 too";

    // The answer is a count followed by pairs of id and value: 2 readings, id 1 with 230.5 and id
    // 2 with 12.75.
    m_script.query = "2,1,230.5,2,12.75";
    m_channel->intValue = 2;
    // Triggering the channel input reads again: the status and readings come from a new query, and
    // id 2 selects 12.75.
    TriggerInput(m_owl, 2);
    EXPECT_EQ(Status(), "Connected - Data read successfully");
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(), (std::vector<float>{230.5f, 12.75f}));
    EXPECT_EQ(Value(), 12.75f);
    EXPECT_EQ(Fired(m_probe), (std::vector<int>{1, 2, 3, 4}));

    TriggerInput(m_owl, 0);
    // The host and its bridge are kept between starts, so only init runs a second time.
    EXPECT_EQ(m_script.binds, 1);
    EXPECT_EQ(m_script.creates, 1);
    EXPECT_EQ(m_script.calls.back(), "1: init") << "a second start runs init on the same bridge";
    EXPECT_EQ(std::count(m_script.calls.begin(), m_script.calls.end(), "1: init"), 2);
}

TEST(OwlAnswerText, ReadingsFollowTheAnswerAndTheSelectedId)
{
    struct Case {
        const char* answer;
        int selected;
        std::vector<int> ids;
        std::vector<float> values;
        float value;
    };
    // Selected id 0 means the first reading unless a reading has id 0 itself, so "2,1,230.5,0,3"
    // gives 3. An id that is absent gives 0. The count is only an upper limit: "3,1,5" has one
    // pair and yields one reading, and the huge count must not lead to an allocation of that size.
    const Case cases[] = {
        {"2,1,230.5,2,12.75", 2, {1, 2}, {230.5f, 12.75f}, 12.75f},
        {"2,1,230.5,2,12.75", 0, {1, 2}, {230.5f, 12.75f}, 230.5f},
        {"2,1,230.5,0,3", 0, {1, 0}, {230.5f, 3.0f}, 3.0f},
        {"2,1,230.5,2,12.75", 7, {1, 2}, {230.5f, 12.75f}, 0.0f},
        {"3,1,5", 0, {1}, {5.0f}, 5.0f},
        {"2147483647,4,1.5", 4, {4}, {1.5f}, 1.5f},
        {"0", 0, {}, {}, 0.0f},
        {"", 0, {}, {}, 0.0f},
        {"-1,1,2", 0, {}, {}, 0.0f},
        {" 1 , 9 , 2.5e1 ", 9, {9}, {25.0f}, 25.0f},
    };
    // With a decimal comma, a parser that follows the locale would stop at the point and read
    // 230.5 as 230.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // Copied into a string because a later setlocale call may overwrite the buffer it
        // returned.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, locale))
            continue; // a machine without the decimal-comma locale checks the C locale only
        SCOPED_TRACE(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer);
            const OwlReadings readings = ParseOwlAnswer(c.answer, c.selected);
            EXPECT_EQ(readings.ids, c.ids);
            EXPECT_EQ(readings.values, c.values);
            EXPECT_EQ(readings.value, c.value);
        }
        // The locale belongs to the whole process, so it has to be put back for the tests that
        // follow.
        std::setlocale(LC_ALL, saved.c_str());
    }
}

TEST_F(OwlTest, AFailingMethodDropsTheHostAndTheNextCallBindsANewOne)
{
    TriggerInput(m_owl, 0);
    // From here the call fails. The component must stop the host and drop it, which the stop count
    // shows.
    m_script.ints["available"] = std::nullopt;
    TriggerInput(m_owl, 1);
    EXPECT_EQ(Status(), "Not Connected");
    EXPECT_EQ(m_script.stops, 1);
    m_script.ints["available"] = 1;
    TriggerInput(m_owl, 1);
    // A read is enough to bind again after a failure; no new start is needed. The logged number 2
    // shows that the old bridge was not reused.
    EXPECT_EQ(m_script.binds, 2);
    EXPECT_EQ(m_script.calls.back(), "2: query") << "on a new bridge";

    // A failed query is handled like a failed availability check, and the readings are cleared as
    // well.
    m_script.query = std::nullopt;
    TriggerInput(m_owl, 1);
    EXPECT_EQ(Status(), "Not Connected");
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(m_script.stops, 2);

    // The start binds a third host whose init fails, so that host is stopped too and the stop
    // count reaches 3.
    m_script.ints["init"] = std::nullopt;
    TriggerInput(m_owl, 0);
    EXPECT_EQ(Status(), "Not Started");
    EXPECT_FALSE(m_owl->R2L_GetBoolean(0, 0));
    EXPECT_EQ(m_script.stops, 3);
}

TEST_F(OwlTest, ABridgeThatCannotBeCreatedShowsItsMessageOnEveryStart)
{
    MessageBoxCapture boxes;
    m_script.createFails = true;
    // No bridge is kept after a failed creation, so the second start binds again and shows its
    // message again: two binds and two boxes.
    for (int start = 0; start < 2; ++start)
        TriggerInput(m_owl, 0);
    // The messages wait in the UI queue, so they have to be drained before they are counted.
    UiThread::RunOneDrain();
    EXPECT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(Status(), "Not Started");
    EXPECT_EQ(m_script.binds, 2);

    m_script.createFails = false;
    // A failed bind comes before any bridge is created and stays silent, so the number of boxes
    // remains 2.
    m_script.bindFails = true;
    TriggerInput(m_owl, 0);
    UiThread::RunOneDrain();
    EXPECT_EQ(boxes.Texts().size(), 2u) << "no runtime: no message";
    EXPECT_EQ(Status(), "Not Started");
}

TEST_F(OwlTest, ThePlatformHostHasNoRuntime)
{
    // Replaces the scripted host, so this test runs against what the platform really provides. Its
    // start must fail as quietly as the failed bind above, and the read that follows must leave
    // the status unchanged.
    m_owl->SetBridgeHostFactory(MakeDefaultOwlBridgeHost);
    MessageBoxCapture boxes;
    TriggerInput(m_owl, 0);
    TriggerInput(m_owl, 1);
    UiThread::RunOneDrain();
    EXPECT_EQ(Status(), "Not Started");
    EXPECT_FALSE(m_owl->R2L_GetBoolean(0, 0));
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
