// Connector and link editing through the handle: connectors added, removed, put back and
// moved; links made, moved, detached and reattached; and a module that saves the same
// bytes after every edit is undone.
#include "engine/handle/CInstHandle.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestPolyEndPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

constexpr int kNoConnectors = 950;
constexpr int kRuby = 1110;
constexpr int kThreeOut = 951; // in: Float; out: Float, Int, String
constexpr int kProbe = 952;    // in: Float, Float
constexpr int kSource = 953;   // out: Float

class HandleConnectorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bounds matter here, because the x offset of an output is taken from the component's
        // width.
        bench.Catalogue().Define(kNoConnectors, {}, {}).SetBounds(Gdiplus::RectF(0, 0, 6, 4));
        bench.Catalogue().Define(kRuby, {}, {}).SetBounds(Gdiplus::RectF(0, 0, 6, 4));
        bench.Catalogue().Define(kThreeOut, {ctFloat}, {ctFloat, ctInt, ctString}).SetBounds(Gdiplus::RectF(0, 0, 5, 8));
        bench.Catalogue().Define(kProbe, {ctFloat, ctFloat}, {});
        bench.Catalogue().Register<CProbeInst>(kProbe);
        bench.Catalogue().Define(kSource, {}, {ctFloat});
    }

    // Declared first, so editor mode covers both the building and the destruction of the bench.
    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(HandleConnectorsTest, AFirstConnectorIsAStringAtTheTop)
{
    struct Case {
        int typeId;
        int y;
    };
    // Both types have the same bounds, so the height of a first connector depends on the type id:
    // 1 for kRuby and 3 for the other.
    const Case cases[] = {{kNoConnectors, 3}, {kRuby, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const CInstHandle handle(bench.Create(c.typeId));
        // For inputs, -1 means in front of the first one, which is how a component without inputs
        // gets its first.
        CConnectorIn* input = handle.AddInputAfter(-1);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(handle.GetInputCount(), 1);
        EXPECT_EQ(input->GetIndex(), 0);
        EXPECT_EQ(input->GetType(), ctString);
        EXPECT_EQ(input->GetXOffset(), 0);
        EXPECT_EQ(input->GetYOffset(), c.y);
        // For outputs that place is written -2; a plain -1 adds no output.
        CConnectorOut* output = handle.AddOutputAfter(-2);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetType(), ctString);
        EXPECT_EQ(output->GetXOffset(), 4); // the width less two
        EXPECT_EQ(output->GetYOffset(), c.y);
        // With one input at combined index 0, the first output is at 1.
        EXPECT_EQ(handle.GetConnectorType(1), ctString);
    }
}

TEST_F(HandleConnectorsTest, IndexesThatNameNoPlaceAddNothing)
{
    // The valid combined indices here are 0 for the input and 1 to 3 for the outputs, so 4 is
    // already past the end.
    const CInstHandle handle(bench.Create(kThreeOut));
    const CInstHandle bare(bench.Create(kNoConnectors));
    EXPECT_EQ(handle.AddInputAfter(1), nullptr);
    EXPECT_EQ(handle.AddInputAfter(-2), nullptr);
    EXPECT_EQ(handle.AddOutputAfter(0), nullptr); // an input
    EXPECT_EQ(handle.AddOutputAfter(-1), nullptr);
    EXPECT_EQ(handle.AddOutputAfter(4), nullptr);
    EXPECT_EQ(handle.RemoveInput(1), nullptr);
    EXPECT_EQ(handle.RemoveOutput(0), nullptr);
    // On a component that has outputs, -1 names the first one; here there is none to remove.
    EXPECT_EQ(bare.RemoveOutput(-1), nullptr);
    EXPECT_EQ(CInstHandle().AddInputAfter(-1), nullptr);
    // One input and three outputs as at the start: a refused call leaves the lists alone.
    EXPECT_EQ(handle.GetConnectorCount(), 4);
}

TEST_F(HandleConnectorsTest, AnOutputInsertedInTheMiddlePushesTheRestDown)
{
    const CInstHandle handle(bench.Create(kThreeOut));
    CConnectorOut* oldSecond = handle.Get()->GetOutputConnector(2);
    // With one input this is combined index 2, which is output 1. The new connector takes place 2
    // and the output that was there moves to 3.
    CConnectorOut* added = handle.AddOutputAfter(handle.GetInputCount() + 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIndex(), 2);
    EXPECT_EQ(added->GetType(), ctInt); // that of the output it follows
    EXPECT_EQ(oldSecond->GetIndex(), 3);
    // Places are two units apart, so moving from place 2 to place 3 takes the offset from 7 to 9.
    EXPECT_EQ(oldSecond->GetYOffset(), 9);
    EXPECT_EQ(handle.GetOutputCount(), 4);

    // Taken out and put back: the same object at the same place.
    EXPECT_EQ(handle.RemoveOutput(handle.GetInputCount() + 2), added);
    EXPECT_EQ(oldSecond->GetIndex(), 2);
    EXPECT_EQ(oldSecond->GetYOffset(), 7);
    // No index is passed: the removed connector carries its place with it, so it must come back
    // while the list is as it was when the connector left. Until then the caller holds it.
    handle.ReinsertOutput(added);
    EXPECT_EQ(handle.Get()->GetOutputConnector(2), added);
    EXPECT_EQ(oldSecond->GetYOffset(), 9);
    CConnectorOut* first = handle.Get()->GetOutputConnector(0);
    // Here -1 stands for the first output, unlike in AddOutputAfter.
    EXPECT_EQ(handle.RemoveOutput(-1), first);
    EXPECT_EQ(handle.GetOutputCount(), 3);
    handle.ReinsertOutput(first);
    EXPECT_EQ(handle.Get()->GetOutputConnector(0), first);
}

TEST_F(HandleConnectorsTest, MovesAtEitherEndOfASideDoNothing)
{
    const CInstHandle handle(bench.Create(kThreeOut));
    // The second input gives that side something to swap; nIn is then 2 and the outputs are at 2
    // to 4.
    handle.AddInputAfter(0);
    CConnectorIn* first = handle.Get()->GetInputConnector(0);
    const int nIn = handle.GetInputCount();
    struct Case {
        int index;
        bool up, moves;
    };
    // The two sides do not mix. Index 2 follows input 1 in the combined numbering, yet as the
    // first output it cannot move up. Indices off either end, -1 and 5, cannot move at all.
    const Case cases[] = {
        {0, true, false}, {nIn - 1, false, false}, {nIn, true, false}, {nIn + 2, false, false},
        {-1, true, false}, {nIn + 3, true, false}, {0, false, true}, {nIn + 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.up ? " up" : " down"));
        EXPECT_EQ(handle.CanMoveConnector(c.index, c.up), c.moves);
    }
    // MoveConnector applies the same limits itself, so a caller that skips CanMoveConnector does
    // no harm to the list.
    handle.MoveConnector(0, true);
    EXPECT_EQ(handle.Get()->GetInputConnector(0), first);
    handle.MoveConnector(0, false);
    EXPECT_EQ(handle.Get()->GetInputConnector(1), first);
    EXPECT_EQ(first->GetIndex(), 1);
    // The offset goes with the place and not with the object: the connector now has that of the
    // second input.
    EXPECT_EQ(first->GetYOffset(), 5);
    CConnectorOut* lastOutput = handle.Get()->GetOutputConnector(2);
    handle.MoveConnector(nIn + 2, false);
    EXPECT_EQ(handle.Get()->GetOutputConnector(2), lastOutput);
}

TEST_F(HandleConnectorsTest, ANotifiedLinkTriggersItsEndTwice)
{
    const CInstHandle source(bench.Create(kSource));
    auto* probe = bench.Create<CProbeInst>(kProbe);
    const CInstHandle end(probe);
    // The link is made without notice to its end, which therefore receives no trigger.
    CLink* quiet = source.CreateLink(0, end, 1, false, -1, -1);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(probe->triggers.empty());
    CLink* link = source.CreateLink(0, end, 0, true, -1, -1);
    ASSERT_NE(link, nullptr);
    // Two triggers come from the one link. Counting relies on the quiet link above having left the
    // list empty.
    EXPECT_EQ(probe->triggers.size(), 2u);
    // The link belongs to the module that holds both ends and, with no place given, goes to the
    // back of its list.
    EXPECT_EQ(link->GetModule(), bench.Top());
    EXPECT_EQ(bench.Top()->GetContents().GetLinks().back(), link);
    CInstHandle start, finish;
    CInstHandle::GetLinkEnds(link, start, finish);
    EXPECT_EQ(start, source);
    EXPECT_EQ(finish, end);
    // The source has output 0 only and the probe inputs 0 and 1, so both calls name a connector
    // one past the end and make no link.
    EXPECT_EQ(source.CreateLink(1, end, 0, false, -1, -1), nullptr); // no such output
    EXPECT_EQ(source.CreateLink(0, end, 2, false, -1, -1), nullptr); // no such input
    EXPECT_EQ(end.FindLinkIndex(0, source, 0), 0);
    EXPECT_EQ(end.FindLink(1, source, 0), quiet);
    // A link does end at input 1, but it comes from the source and not from the component asked
    // about.
    EXPECT_EQ(end.FindLink(1, end, 0), nullptr);
    EXPECT_EQ(end.GetInputSourceConnector(0), source.Get()->GetOutputConnector(0));
    EXPECT_EQ(end.GetInputSourceConnector(2), nullptr);
    // The source has no inputs, so the question is answered with null.
    EXPECT_EQ(source.GetInputSourceConnector(0), nullptr);
}

TEST_F(HandleConnectorsTest, ConnectorListsMatchByTypeAndName)
{
    const CInstHandle a(bench.Create(kThreeOut)), b(bench.Create(kThreeOut));
    EXPECT_TRUE(a.ConnectorsMatch(b));
    // Combined index 1 is the first output. A name changed on one side breaks the match, and the
    // same name on the other restores it.
    b.RenameConnector(1, "Level");
    EXPECT_FALSE(a.ConnectorsMatch(b));
    a.RenameConnector(1, "Level");
    ASSERT_TRUE(a.ConnectorsMatch(b));
    // Index 3 is the third output, a String until now, so the names still agree and the type alone
    // differs.
    b.SetConnectorType(3, ctFloat);
    EXPECT_FALSE(a.ConnectorsMatch(b));
    EXPECT_FALSE(a.ConnectorsMatch(CInstHandle(bench.Create(kProbe))));
    EXPECT_FALSE(a.ConnectorsMatch(CInstHandle()));
}

TEST_F(HandleConnectorsTest, StoredLinkIndexesOrderTheLists)
{
    const CInstHandle a(bench.Create(kSource)), b(bench.Create(kSource));
    const CInstHandle end(bench.Create(kProbe));
    // Place 1 is asked for while the input has no links yet; the link is accepted all the same.
    // The next one, with place 0, then goes in front of it, so links can be restored in any order
    // here.
    CLink* second = a.CreateLink(0, end, 0, false, -1, 1);
    CLink* first = b.CreateLink(0, end, 0, false, -1, 0);
    CConnectorIn* input = end.Get()->GetInputConnector(0);
    ASSERT_EQ(input->GetLinkCount(), 2);
    EXPECT_EQ(input->GetLink(0), first);
    EXPECT_EQ(input->GetLink(1), second);
    // A target of -1 means the end of the list, so link 0 changes places with the one behind it.
    EXPECT_TRUE(end.MoveLinkInInput(0, 0, -1));
    EXPECT_EQ(input->GetLink(1), first);
    // The input has two links, so there is none at place 5 to move.
    EXPECT_FALSE(end.MoveLinkInInput(0, 5, 0));
    EXPECT_FALSE(end.MoveLinkInInput(1, -1, 0)); // no links there
}

TEST_F(HandleConnectorsTest, MovingALinkOntoItsOwnInputChangesNothing)
{
    const CInstHandle source(bench.Create(kSource));
    const CInstHandle end(bench.Create(kProbe));
    CLink* link = source.CreateLink(0, end, 0, false, -1, -1);
    // The target is the input the link already ends at, so the answer is false and an undo step
    // has nothing to record.
    EXPECT_FALSE(end.MoveLastLink(0, end, 0));
    EXPECT_EQ(link->GetEnd(), end.Get()->GetInputConnector(0));
    EXPECT_FALSE(end.MoveLastLink(1, end, 0)); // no link there
    EXPECT_FALSE(end.MoveLastLink(0, end, 2)); // no such input
    EXPECT_TRUE(end.MoveLastLink(0, end, 1));
    EXPECT_EQ(link->GetEnd(), end.Get()->GetInputConnector(1));
    // The link object itself was moved, not replaced by a new one, so pointers to it stay good and
    // the module still holds just one.
    EXPECT_EQ(bench.Top()->GetContents().GetLinks().size(), 1u);
    EXPECT_EQ(end.GetLastInputLink(1).Get(), link);
    EXPECT_TRUE(end.GetLastInputLink(0).IsEmpty());
}

TEST_F(HandleConnectorsTest, AMovedLinkKeepsItsPlaceInItsModulesList)
{
    const CInstHandle a(bench.Create(kSource)), b(bench.Create(kSource));
    const CInstHandle end(bench.Create(kProbe));
    CLink* moving = a.CreateLink(0, end, 0, false, -1, -1);
    CLink* staying = b.CreateLink(0, end, 1, false, -1, -1);
    const std::vector<CLink*> order = {moving, staying};
    // A reference to the live list, so the comparisons below see the state after each move.
    const std::vector<CLink*>& links = bench.Top()->GetContents().GetLinks();
    ASSERT_EQ(links, order);
    ASSERT_TRUE(end.MoveLastLink(0, end, 1));
    // Taking the link out and appending it would have given the order staying, moving.
    EXPECT_EQ(links, order);
    EXPECT_EQ(end.GetLastInputLink(1).Get(), moving);
    ASSERT_TRUE(end.MoveLastLink(1, end, 0));
    EXPECT_EQ(links, order);
    EXPECT_EQ(end.GetLastInputLink(0).Get(), moving);
}

TEST_F(HandleConnectorsTest, ARemovedInputComesBackWithItsLinks)
{
    const CInstHandle a(bench.Create(kSource)), b(bench.Create(kSource));
    const CInstHandle end(bench.Create(kProbe));
    CLink* la = a.CreateLink(0, end, 0, false, -1, -1);
    CLink* lb = b.CreateLink(0, end, 0, false, -1, -1);
    // The links go with the input: they leave the module's list and the outputs at their other
    // ends, while the removed connector keeps hold of them for its return.
    CConnectorIn* removed = end.RemoveInput(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(end.GetInputCount(), 1);
    EXPECT_EQ(a.Get()->GetOutputConnector(0)->GetLinkCount(), 0);
    EXPECT_TRUE(bench.Top()->GetContents().GetLinks().empty());
    end.ReinsertInput(removed);
    EXPECT_EQ(end.Get()->GetInputConnector(0), removed);
    // Both links are back in their old order, and the first is on its source's output again.
    ASSERT_EQ(removed->GetLinkCount(), 2);
    EXPECT_EQ(removed->GetLink(0), la);
    EXPECT_EQ(removed->GetLink(1), lb);
    EXPECT_EQ(a.Get()->GetOutputConnector(0)->GetLink(0), la);

    // Detaching hands the link to the caller, who holds it until ReattachLink puts it back.
    EXPECT_EQ(end.DetachLastLink(0), lb);
    EXPECT_EQ(end.DetachLastLink(1), nullptr);
    EXPECT_TRUE(end.ReattachLink(lb));
    EXPECT_FALSE(end.ReattachLink(nullptr));
    EXPECT_EQ(end.GetLastInputLink(0).Get(), lb);
}

// A module whose links cross: two sources feed two inputs of one probe and one input of
// another, so every edit below takes links out of the middle of the module's link list.
struct LinkedModule {
    CInstCustom* module;
    // The probe's input 0 has links from both sources, which is what makes the order within one
    // input count.
    CInstHandle s1, s2, probe, other;
};

LinkedModule BuildLinkedModule(ModuleBench& bench)
{
    LinkedModule m{bench.MakeModule(), {}, {}, {}, {}};
    m.s1 = CInstHandle(bench.Create(kSource, m.module, 1, 1));
    m.s2 = CInstHandle(bench.Create(kSource, m.module, 1, 9));
    m.probe = CInstHandle(bench.Create(kProbe, m.module, 12, 1));
    m.other = CInstHandle(bench.Create(kProbe, m.module, 12, 9));
    // The order of these five calls is the module's list: the links of the probe's input 0 stand
    // at places 0 and 2, those of the second source at 1, 2 and 4. Putting links back by appending
    // them would change the order, and with it the saved bytes.
    m.s1.CreateLink(0, m.probe, 0, false, -1, -1);
    m.s2.CreateLink(0, m.other, 0, false, -1, -1);
    m.s2.CreateLink(0, m.probe, 0, false, -1, -1);
    m.s1.CreateLink(0, m.other, 1, false, -1, -1);
    m.s2.CreateLink(0, m.probe, 1, false, -1, -1);
    return m;
}

TEST_F(HandleConnectorsTest, UndoneEditsSaveTheSameBytes)
{
    using Edit = std::function<void(const LinkedModule&)>;
    // The inner call runs first and its result is handed straight back to the outer one, so each
    // case is one edit and its undoing.
    const std::pair<const char*, Edit> cases[] = {
        {"input", [](const LinkedModule& m) { m.probe.ReinsertInput(m.probe.RemoveInput(0)); }},
        {"output", [](const LinkedModule& m) { m.s1.ReinsertOutput(m.s1.RemoveOutput(0)); }},
        {"output by -1", [](const LinkedModule& m) { m.s2.ReinsertOutput(m.s2.RemoveOutput(-1)); }},
        {"link", [](const LinkedModule& m) { m.probe.ReattachLink(m.probe.DetachLinkFrom(0, m.s1, 0)); }},
        {"last link", [](const LinkedModule& m) { m.probe.ReattachLink(m.probe.DetachLastLink(0)); }},
        {"component", [](const LinkedModule& m) {
             m.probe.TakeOut();
             m.probe.PutBack();
         }},
        {"two components", [](const LinkedModule& m) {
             m.s1.TakeOut();
             m.other.TakeOut();
             m.other.PutBack();
             m.s1.PutBack();
         }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        // A module of its own for each case, so one that fails to restore its links cannot spoil
        // the next.
        const LinkedModule m = BuildLinkedModule(bench);
        // Saved bytes show differences in order and position that a comparison of link counts
        // would miss.
        const std::vector<BYTE> before = SaveToBytes(*m.module);
        edit(m);
        EXPECT_EQ(SaveToBytes(*m.module), before);
    }
}

} // namespace

namespace {

constexpr int kVoicesEnd = 960;   // in: Poly, Stream, Float, Template; ends voices
constexpr int kAnalysisEnd = 961; // the same connectors; analyses the section
constexpr int kPolySource = 962;  // out: Poly, Stream, Template

class PolyEndPointMixTest : public HandleConnectorsTest {
protected:
    void SetUp() override
    {
        // The base runs first, since it also defines the types of the earlier tests.
        HandleConnectorsTest::SetUp();
        // Both types get the same inputs, so whatever differs in an answer comes from the class
        // registered for the id, which tells the two kinds of end point apart.
        for (int id : {kVoicesEnd, kAnalysisEnd})
            bench.Catalogue().Define(id, {ctPoly, ctStream, ctFloat, ctTemplate}, {});
        bench.Catalogue().Register<CEndPointInst<false>>(kVoicesEnd);
        bench.Catalogue().Register<CEndPointInst<true>>(kAnalysisEnd);
        bench.Catalogue().Define(kPolySource, {}, {ctPoly, ctStream, ctTemplate});
    }
};

TEST_F(PolyEndPointMixTest, AnOutputFeedingOneKindMustNotReachAnEndPointOfTheOther)
{
    // The values are the positions in the Define calls above, so both must change together. The
    // source has no inputs, so an output's number is also its combined index.
    enum Input { poly, stream, flt, tmpl };
    enum Output { polyOut, streamOut, templateOut };
    struct Case {
        const char* what;
        Output from;
        int fedEnd;     // the end point the source's output already feeds
        int otherEnd;   // the end point asked about
        Input otherInput;
        bool mixes;
    };
    // An answer of true takes two things: end points of different kinds and a poly connector on at
    // least one side of the new link. Poly into Stream therefore counts, as does Stream into poly,
    // while Stream into Stream does not, though the kinds differ.
    const Case cases[] = {
        {"voices fed, analysis asked", polyOut, kVoicesEnd, kAnalysisEnd, poly, true},
        {"analysis fed, voices asked", polyOut, kAnalysisEnd, kVoicesEnd, poly, true},
        {"one kind on both sides", polyOut, kVoicesEnd, kVoicesEnd, poly, false},
        {"poly into a Stream input", polyOut, kVoicesEnd, kAnalysisEnd, stream, true},
        {"poly into a Float input", polyOut, kVoicesEnd, kAnalysisEnd, flt, false},
        {"Stream into a poly input", streamOut, kVoicesEnd, kAnalysisEnd, poly, true},
        {"Stream into Stream: no poly side", streamOut, kVoicesEnd, kAnalysisEnd, stream, false},
        {"Template into Template: no poly side", templateOut, kVoicesEnd, kAnalysisEnd, tmpl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New components for each case, as a link left from an earlier one would add an end point
        // to the walk.
        CInst* source = bench.Create(kPolySource);
        CInst* fed = bench.Create(c.fedEnd);
        CInst* other = bench.Create(c.otherEnd);
        // The fed end point listens on the input that matches the source's output kind.
        Connect(source, c.from, fed, c.from == streamOut ? stream : poly);
        // The link asked about is never made; the answer is about what it would join.
        EXPECT_EQ(CInstHandle(source).WouldMixPolyEndPoints(c.from, CInstHandle(other), c.otherInput), c.mixes);
    }
}

TEST_F(PolyEndPointMixTest, FromAnInputTheWalkAlsoGoesUpstream)
{
    CInst* source = bench.Create(kPolySource);
    CInst* voices = bench.Create(kVoicesEnd);
    CInst* analysis = bench.Create(kAnalysisEnd);
    // An end point has inputs only, so the first index names an input here. Passing the same
    // handle and input twice asks what that input can reach as things stand.
    const CInstHandle a(analysis), v(voices);
    // Alone, the analysis end point's input finds itself only.
    EXPECT_FALSE(a.WouldMixPolyEndPoints(0, a, 0));
    // Its input joined to the voices end point's input: both kinds.
    EXPECT_TRUE(a.WouldMixPolyEndPoints(0, v, 0));
    // Fed by a source that feeds voices too: the walk up the link and down again finds them.
    Connect(source, 0, voices, 0);
    // With both links in place the two end points hang on one output, although neither is linked
    // to the other.
    Connect(source, 0, analysis, 0);
    EXPECT_TRUE(a.WouldMixPolyEndPoints(0, a, 0));
    // The links are still there, but they lie on input 0; input 2 is a Float and takes no part.
    EXPECT_FALSE(a.WouldMixPolyEndPoints(2, a, 2)) << "Float meets Float";
}

TEST_F(PolyEndPointMixTest, IndexesThatNameNoConnectorAnswerFalse)
{
    CInst* source = bench.Create(kPolySource);
    CInst* voices = bench.Create(kVoicesEnd);
    CInst* analysis = bench.Create(kAnalysisEnd);
    Connect(source, 0, voices, 0);
    const CInstHandle s(source), a(analysis);
    // A true answer from valid indices comes first; without it the false ones below would prove
    // nothing.
    ASSERT_TRUE(s.WouldMixPolyEndPoints(0, a, 0));
    // The source has outputs 0 to 2 and the end point inputs 0 to 3, so each pair has one index
    // just off an end.
    for (const auto& [index, input] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 4}})
        EXPECT_FALSE(s.WouldMixPolyEndPoints(index, a, input)) << index << " to " << input;
    EXPECT_FALSE(s.WouldMixPolyEndPoints(0, CInstHandle(), 0));
    EXPECT_FALSE(CInstHandle().WouldMixPolyEndPoints(0, a, 0));
}

} // namespace
