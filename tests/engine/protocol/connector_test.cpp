// Connectors: types, positions, labels, value texts and the order of their links.
#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

// Checks connectors on components made from small type records: what they take from the record,
// how they show values, how an input keeps its links in order and what a link does to both ends.
// An output's text comes from the value its component holds, and an input's text comes through its
// link, so ValueTexts compares the two. The order tests rely on each link carrying its own
// position, which the input has to keep in step with its list.
constexpr int kSource = 140;
constexpr int kNamed = 141;
// First of a run of type numbers; ValueTexts uses up one for each case.
constexpr int kCaseTypes = 300;

class ConnectorTest : public ::testing::Test {
protected:
    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(ConnectorTest, TypePositionAndLabels)
{
    // Each connector is given as type, label, x offset and y offset.
    bench.Catalogue().Define(kNamed, {{ctTemplate, "in", 0, 1}, {ctInt, "", 0, 3}},
                             {{ctFloat, "out", 6.7f, -1.2f}});
    CInst* c = bench.Make<CInst>(kNamed, nullptr, 10, 4);
    CConnectorIn* in = c->GetInputConnector(0);
    CConnectorOut* out = c->GetOutputConnector(0);

    EXPECT_EQ(out->GetXOffset(), 6) << "offsets are truncated toward zero";
    EXPECT_EQ(out->GetYOffset(), -1);
    // The component's position plus the truncated offsets: 10 + 6 = 16 and 4 - 1 = 3.
    EXPECT_TRUE(out->GetPosition().Equals(Gdiplus::PointF(16, 3)));
    // The rectangle reaches one unit to each side of the connector. The input sits at 10 + 0 and 4
    // + 1, so it starts at 9, 4 and is 2 by 2.
    EXPECT_TRUE(in->GetHitRect().Equals(Gdiplus::RectF(9, 4, 2, 2)));
    EXPECT_TRUE(c->IsTemplateInput(0));

    EXPECT_EQ(in->GetLabel(), "in");
    EXPECT_EQ(c->GetInputConnector(1)->GetLabel(), "");
    EXPECT_EQ(out->GetLabel(), "out");
    // A name set on the connector itself takes precedence over the label from the record.
    in->SetName("own");
    EXPECT_EQ(in->GetLabel(), "own");

    EXPECT_EQ(in->SetType(ctFloat), GetInOutSymbol(ctFloat));
    EXPECT_EQ(in->GetType(), ctFloat);
    EXPECT_EQ(in->GetPreviousType(), ctTemplate);
    // A type without a symbol gives null and sets the type to 0 instead of keeping the old one;
    // the previous type still moves on to ctFloat.
    EXPECT_EQ(in->SetType(52), nullptr);
    EXPECT_EQ(in->GetType(), 0);
    EXPECT_EQ(in->GetPreviousType(), ctFloat);
    EXPECT_EQ(in->GetValueText(), "");
    EXPECT_EQ(out->GetColour(0), 0x8000C000u);

    EXPECT_EQ(out->GetOwnerIndex(), c->GetIndex());
    // Without an owner the position is the bare offset, the call id is 0 and the label is empty.
    // Asking for the owner's index also raises a message box, so that call runs under a capture.
    CConnectorIn orphan(nullptr, 3, 2, 5);
    {
        MessageBoxCapture boxes;
        EXPECT_EQ(orphan.GetOwnerIndex(), -1);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    EXPECT_TRUE(orphan.GetPosition().Equals(Gdiplus::PointF(2, 5)));
    EXPECT_EQ(orphan.NextTriggerId(), 0u);
    EXPECT_FALSE(orphan.BelongsToSoundProcess(nullptr));
    EXPECT_EQ(orphan.GetLabel(), "");
}

TEST_F(ConnectorTest, ValueTexts)
{
    const std::string thirty(30, 's');
    // One more than the 30 elements an array text shows, so the last value is replaced by the
    // dots.
    std::vector<float> many(31, 1.5f);
    struct Case {
        const char* name;
        int type;
        std::function<void(CValueInst&)> hold;
        // Null means that the expected text is longStrings, which is put together at run time.
        const char* text;
        bool exact = false;
    };
    const Case cases[] = {
        {"float", ctFloat, [](CValueInst& v) { v.floatValue = 0.1f; }, "0.1"},
        {"float exact", ctFloat, [](CValueInst& v) { v.floatValue = 1.0f / 3; }, "0.33333334", true},
        {"float plain", ctFloat, [](CValueInst& v) { v.floatValue = 1.0f / 3; }, "0.333333"},
        {"int", ctInt, [](CValueInst& v) { v.intValue = -42; }, "-42"},
        {"boolean", ctBoolean, [](CValueInst& v) { v.boolValue = true; }, "True"},
        {"string", ctString, [](CValueInst& v) { v.stringValue = "text"; }, "text"},
        {"no array", ctFloatArray, [](CValueInst&) {}, "[]"},
        {"int array", ctIntArray, [](CValueInst& v) { v.ints = std::vector<int>{1, -2}; }, "[1, -2]"},
        {"31 floats", ctFloatArray, [&](CValueInst& v) { v.floats = many; },
         "[1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, "
         "1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5,...]"},
        {"long strings", ctStringArray,
         [&](CValueInst& v) {
             // Strings inside an array are cut after 30 characters: the first has 31, loses its x
             // and gains dots, while the second has exactly 30 and stays whole.
             v.strings = std::vector<CString>{(thirty + "x").c_str(), thirty.c_str()};
         },
         nullptr},
        {"midi", ctMidi, [](CValueInst&) {}, ""},
    };
    const std::string longStrings = "[" + thirty + "..., " + thirty + "]";
    int type = kCaseTypes;
    for (const Case& c : cases) {
        // Set anew for each case, so the exact format of one case does not reach the next.
        GetOptions().displayExactFloats = c.exact;
        bench.Catalogue().Define(type, {c.type}, {c.type});
        auto* source = bench.Make<CValueInst>(type);
        // The number is raised only after both components are made, so source and sink share the
        // type defined for this case.
        auto* sink = bench.Make<CInst>(type++);
        c.hold(*source);
        Link(source, 0, sink, 0);
        std::string expected = c.text ? c.text : longStrings;
        EXPECT_EQ(std::string(source->GetOutputConnector(0)->GetValueText()), expected) << c.name;
        // The sink holds no value of its own; its input has to fetch the source's value through
        // the link.
        EXPECT_EQ(std::string(sink->GetInputConnector(0)->GetValueText()), expected) << c.name;
    }
}

TEST_F(ConnectorTest, InputLinkOrder)
{
    bench.Catalogue().Define(kSource, {ctFloat}, {ctFloat});
    auto* sink = bench.Make<CInst>(kSource);
    std::vector<CLink*> links;
    for (int i = 0; i < 3; ++i)
        links.push_back(Link(bench.Make<CInst>(kSource), 0, sink, 0));
    CConnectorIn* in = sink->GetInputConnector(0);
    // Besides collecting the order, this checks that each link's stored ordinal equals its
    // position, so every use also verifies the renumbering.
    auto order = [&] {
        std::vector<CLink*> now;
        for (int i = 0; i < in->GetLinkCount(); ++i) {
            now.push_back(in->GetLink(i));
            EXPECT_EQ(in->GetLink(i)->GetEndOrdinal(), i);
        }
        return now;
    };
    struct Move {
        int from, to;
        bool moved;
        std::vector<int> result; // positions in `links`
    };
    // Each move starts from the order the one before left behind. An index of -1 means the last
    // place, so {-1, 0} turns 0, 1, 2 into 2, 0, 1 and {0, -1} turns it back. A target of 3, one
    // past the end, counts as the end. A source of 5 or -2 or a target of 4 is refused and changes
    // nothing.
    const Move moves[] = {
        {5, 0, false, {0, 1, 2}}, {0, 4, false, {0, 1, 2}}, {1, 1, true, {0, 1, 2}},
        {-1, 0, true, {2, 0, 1}}, {0, -1, true, {0, 1, 2}}, {0, 3, true, {1, 2, 0}},
        {2, 0, true, {0, 1, 2}},  {-2, 0, false, {0, 1, 2}},
    };
    for (const Move& m : moves) {
        EXPECT_EQ(in->MoveLink(m.from, m.to), m.moved) << m.from << "->" << m.to;
        std::vector<CLink*> expected;
        for (int p : m.result)
            expected.push_back(links[size_t(p)]);
        EXPECT_EQ(order(), expected) << m.from << "->" << m.to;
    }

    in->RemoveLink(links[0]);
    EXPECT_EQ(order(), (std::vector<CLink*>{links[1], links[2]}));
    // ReinsertLink places a link by the ordinal it carries, so the ordinal has to be right before
    // the call.
    links[0]->SetEndOrdinal(0);
    in->ReinsertLink(links[0]);
    EXPECT_EQ(order(), links);

    // The schematic reader adds links with their stored ordinals and sorts.
    CConnectorIn& empty = *bench.Make<CInst>(kSource)->GetInputConnector(0);
    // The ordinals differ from the order in which the links are added, so the result 1, 2, 0 can
    // come only from sorting.
    links[0]->SetEndOrdinal(2);
    links[1]->SetEndOrdinal(0);
    links[2]->SetEndOrdinal(1);
    for (CLink* l : links)
        empty.AddLink(l, false, true);
    EXPECT_EQ(empty.GetLink(0), links[1]);
    EXPECT_EQ(empty.GetLink(1), links[2]);
    EXPECT_EQ(empty.GetLink(2), links[0]);
    // The links also sit in the first sink's input; removing them here leaves this input empty
    // when the bench is torn down.
    for (CLink* l : links)
        empty.RemoveLink(l);
}

TEST_F(ConnectorTest, LinkedAndConnectedTypes)
{
    bench.Catalogue().Define(kSource, {ctTemplate}, {ctInt});
    auto* a = bench.Make<CInst>(kSource);
    auto* b = bench.Make<CInst>(kSource);
    auto* c = bench.Make<CInst>(kSource);
    Link(a, 0, b, 0);
    Link(a, 0, c, 0);
    EXPECT_EQ(b->GetInputConnector(0)->GetLinkedType(), ctInt);
    EXPECT_EQ(b->GetInputConnector(0)->GetConnectedType(), 0);
    // Both inputs fed by this output are templates, so the search finds no concrete type and gives
    // 0. Once c's input is ctFloat that type is found, although b is linked first.
    EXPECT_EQ(a->GetOutputConnector(0)->L2R_GetConnectedType(1), 0);
    c->SetInputType(0, ctFloat);
    EXPECT_EQ(a->GetOutputConnector(0)->L2R_GetConnectedType(1), ctFloat);
    EXPECT_EQ(a->GetInputConnector(0)->GetLinkedType(), 0);
}

TEST_F(ConnectorTest, ANewLinkDeliversTheValueAndRelinks)
{
    bench.Catalogue().Define(kSource, {ctFloat}, {ctFloat});
    auto* source = bench.Make<CProbeInst>(kSource);
    auto* sink = bench.Make<CProbeInst>(kSource);
    CLink* link = Link(source, 0, sink, 0);
    // The test notifies both ends itself. The input pulls the value, which triggers the sink once,
    // and relinks; the output relinks again through its link, which makes two relinks but still
    // one trigger.
    sink->GetInputConnector(0)->OnLinksChanged();
    source->GetOutputConnector(0)->OnLinksChanged();
    EXPECT_EQ(sink->triggers.size(), 1u);
    EXPECT_EQ(sink->relinks.size(), 2u) << "from the input and down the output's link";
    link->Detach(true);
    EXPECT_EQ(sink->triggers.size(), 1u) << "an input without links pulls nothing";
    delete link;
}

} // namespace
