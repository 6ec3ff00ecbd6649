// The string queue and stack through the engine bench, and the stored bodies of every
// string component that keeps something, byte for byte against bodies written by hand.
#include "components/data/arrays/CInstArrayStores.h"
#include "components/data/arrays/CInstQueuesStacks.h"
#include "components/data/strings/CInstStringArrays.h"
#include "tests/components/data/strings/TextBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Strings = std::vector<std::string>;

// Input connectors of the queue and the stack, used as trigger indexes. Input 0 is left out
// because it is the text to push rather than a command.
enum CollectionInput : int16_t { kPush = 1, kPop = 2, kClear = 3, kContents = 4 };

// One queue or stack with a text source on input 0 and a firing recorder on its three outputs, so
// one test body can run for both kinds. The recorder is built last, after the source is linked.
struct CollectionRig {
    CollectionRig(TextBench& bench, bool stack)
        : component(stack ? static_cast<CInst*>(bench.Make<CInstStringStack>(590))
                          : bench.Make<CInstStringQueue>(589)),
          value(bench.FeedText(component, 0, "")), order(bench, component, 3)
    {
    }
    std::string Push(TextBench& bench, const char* text)
    {
        // The source changes silently, so the component sees the new text only when the push
        // trigger makes it read input 0.
        value->stringValue = text;
        return Command(bench, kPush);
    }
    std::string Command(TextBench& bench, CollectionInput input)
    {
        // A new id for each command keeps two equal commands in a row apart, as with the two
        // clears in the first test.
        component->L2R_TriggerId(bench.NewId(), input);
        // Fired gives the output numbers in firing order since the last call. "012" is next
        // element, count, contents, and an empty text means nothing fired.
        return order.Fired();
    }
    // The call id stays 1 in all three readers. The answers still follow each change, so they
    // cannot be kept per call id.
    std::string Next() { return Text(component->R2L_GetString(1, 0)); }
    int Count() { return component->R2L_GetInt(1, 1); }
    Strings Contents() { return Texts(component->R2L_GetStringArray(1, 2)); }

    // Must stay the first member: members are initialised in declaration order, and the
    // initialisers of value and order both use it.
    CInst* component;
    CValueInst* value;
    FiringOrder order;
};

TEST(StringCollections, PushPopAndClear)
{
    // Both kinds get the same commands, and the expectations differ only where the order of
    // leaving matters.
    for (bool stack : {false, true}) {
        SCOPED_TRACE(stack ? "stack" : "queue");
        TextBench bench;
        CollectionRig rig(bench, stack);
        EXPECT_EQ(rig.Command(bench, kPop), "") << "pop on empty fires nothing";
        EXPECT_EQ(rig.Push(bench, "a"), "012");
        EXPECT_EQ(rig.Push(bench, "b"), "012");
        EXPECT_EQ(rig.Next(), stack ? "b" : "a");
        // Contents lists the element that leaves next first. After pushing a and b, the stack
        // answers b, a and the queue a, b.
        EXPECT_EQ(rig.Contents(), stack ? (Strings{"b", "a"}) : (Strings{"a", "b"}));
        EXPECT_EQ(rig.Command(bench, kPop), "012");
        EXPECT_EQ(rig.Next(), stack ? "a" : "b");
        EXPECT_EQ(rig.Count(), 1);
        EXPECT_EQ(rig.Contents(), stack ? (Strings{"a"}) : (Strings{"b"}));
        EXPECT_EQ(rig.Command(bench, kClear), "012");
        EXPECT_EQ(rig.Command(bench, kClear), "012") << "clear on empty fires all three";
        EXPECT_EQ(rig.Next(), "");
        EXPECT_EQ(rig.Count(), 0);
        // A trigger on the text input is no command, so it passes nothing on.
        EXPECT_EQ(rig.Command(bench, CollectionInput(0)), "");
        // Asking an output for a type it does not carry gives an empty answer: output 1 is the
        // count, and output 0 has no array.
        EXPECT_EQ(Text(rig.component->R2L_GetString(1, 1)), "");
        EXPECT_EQ(rig.component->R2L_GetStringArray(1, 0), nullptr);
    }
}

// Element 0 of the array becomes the front or the top.
TEST(StringCollections, ContentsFromAnArray)
{
    for (bool stack : {false, true}) {
        SCOPED_TRACE(stack ? "stack" : "queue");
        TextBench bench;
        CollectionRig rig(bench, stack);
        EXPECT_EQ(rig.Command(bench, kContents), "") << "no array changes nothing";
        // Built by hand because the strings must be in place before the link is made. Linking
        // already loads them.
        CValueInst* array = bench.Make<CValueInst>(9000 + ctStringArray);
        array->strings = std::vector<CString>{"x", "y", "z"};
        bench.Connect(array, 0, rig.component, kContents);
        // No command was sent here. Making the link to the contents input is enough to load the
        // array and fire the three outputs.
        EXPECT_EQ(rig.order.Fired(), "012");
        EXPECT_EQ(rig.Next(), "x");
        EXPECT_EQ(rig.Contents(), (Strings{"x", "y", "z"}));
        // Removing from the stack and adding to the queue show which end is which: x was the top,
        // so y follows it, while w goes in behind z.
        if (stack) {
            rig.Command(bench, kPop);
            EXPECT_EQ(rig.Next(), "y");
            EXPECT_EQ(rig.Contents(), (Strings{"y", "z"}));
        } else {
            rig.Push(bench, "w");
            EXPECT_EQ(rig.Contents(), (Strings{"x", "y", "z", "w"}));
        }
    }
}

// The array answered stays the same object, unchanged, until the next change.
TEST(StringCollections, TheContentsArrayLastsUntilTheNextChange)
{
    TextBench bench;
    CollectionRig rig(bench, true);
    rig.Push(bench, "a");
    std::vector<CString>* contents = rig.component->R2L_GetStringArray(1, 2);
    // A different call id gets the same pointer, so the array is built once per change and not
    // once per call.
    EXPECT_EQ(rig.component->R2L_GetStringArray(2, 2), contents);
    EXPECT_EQ(rig.Next(), "a");
    EXPECT_EQ(Texts(contents), (Strings{"a"}));
    // The old pointer is not used after this push, since the array behind it is only good until
    // the contents change. The next line asks again.
    rig.Push(bench, "b");
    EXPECT_EQ(Texts(rig.component->R2L_GetStringArray(3, 2)), (Strings{"b", "a"}));
}

// Text of any length from the repeating alphabet, so a lost or shifted byte shows in a comparison.
// Long(28) ends in "zab".
std::string Long(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('a' + i % 26);
    return text;
}

TEST(StringPersistence, TheArrayFromVersion70WithBothLengthForms)
{
    TextBench bench;
    const std::string longText = Long(300);
    // The count comes first, then each string behind its length. A length below 255 takes one
    // byte; a longer one takes 0xFF and two bytes, low byte first. 300 is 0x012C, so 0x2C and 0x01
    // follow the 0xFF.
    const std::vector<BYTE> body =
        BodyBytes().Int(3).Byte(2).Chars("ab").Byte(0).Byte(0xFF).Byte(300 & 0xFF).Byte(300 >> 8).Chars(longText).bytes;
    auto* array = bench.Make<CInstStringArray>(338);
    // LoadBody answers how many bytes were left unread: 0 means the whole body was used, and the
    // full size means none of it.
    EXPECT_EQ(DataBench::LoadBody(array, body, 70), 0u);
    EXPECT_EQ(Texts(&array->Values()), (Strings{"ab", "", longText}));
    EXPECT_EQ(DataBench::SaveBody(array), body);
    auto* old = bench.Make<CInstStringArray>(338);
    EXPECT_EQ(DataBench::LoadBody(old, body, 69), body.size()) << "nothing is read";
    EXPECT_TRUE(old->Values().empty());
    EXPECT_EQ(DataBench::SaveBody(old), BodyBytes().Int(0).bytes);
}

TEST(StringPersistence, ThePickedElementFromVersion94)
{
    TextBench bench;
    const std::vector<BYTE> body = BodyBytes().Byte(3).Chars("abc").bytes;
    auto* getAt = bench.Make<CInstStringGetAt>(273);
    EXPECT_EQ(DataBench::LoadBody(getAt, body, 94), 0u);
    // This component has no links, so the text can only have come from the stored body.
    EXPECT_EQ(Text(getAt->R2L_GetString(1, 0)), "abc");
    EXPECT_EQ(DataBench::SaveBody(getAt), body);

    // Older schematics pick once attached, without firing.
    auto* old = bench.Make<CInstStringGetAt>(273);
    bench.FeedStrings(old, 0, {"p", "q"});
    bench.FeedInt(old, 1, 1);
    // The recorder is attached after the feeds, so it watches the load and the attach.
    FiringOrder order(bench, old, 2);
    EXPECT_EQ(DataBench::LoadBody(old, body, 93), body.size());
    // Version 93 leaves the body unread, and the load does not pick from the linked array either.
    // The pick of index 1, "q", waits for OnAttach.
    EXPECT_EQ(Text(old->R2L_GetString(1, 0)), "");
    old->OnAttach();
    EXPECT_EQ(Text(old->R2L_GetString(1, 0)), "q");
    EXPECT_EQ(order.Fired(), "");
}

TEST(StringPersistence, AQueueFrontFirstAndAStackBottomFirst)
{
    // Both kinds store a, b, c in the order they were pushed. For the stack the last one stored is
    // therefore the top, and Contents answers the reverse of the stored order.
    const std::vector<BYTE> body = BodyBytes().Int(3).Byte(1).Chars("a").Byte(1).Chars("b").Byte(1).Chars("c").bytes;
    for (bool stack : {false, true}) {
        SCOPED_TRACE(stack ? "stack" : "queue");
        TextBench bench;
        CollectionRig rig(bench, stack);
        EXPECT_EQ(DataBench::LoadBody(rig.component, body, kCurrentVersion), 0u);
        EXPECT_EQ(rig.Next(), stack ? "c" : "a");
        EXPECT_EQ(rig.Contents(), stack ? (Strings{"c", "b", "a"}) : (Strings{"a", "b", "c"}));
        EXPECT_EQ(DataBench::SaveBody(rig.component), body);
    }
}

// A negative count, or one the bytes left cannot hold (a string takes at least its
// length byte), fails with the archive's error before anything is reserved for it.
TEST(StringPersistence, LyingCountsFailTheLoad)
{
    // The third body is the close one: three strings need at least three length bytes and only two
    // are left, though two empty strings could still be read.
    const std::vector<BYTE> bodies[] = {
        BodyBytes().Int(-1).bytes,
        BodyBytes().Int(0x7FFFFFFF).Byte(0).bytes,
        BodyBytes().Int(3).Byte(0).Byte(0).bytes,
    };
    for (const std::vector<BYTE>& body : bodies) {
        TextBench bench;
        for (CInst* component : {static_cast<CInst*>(bench.Make<CInstStringArray>(338)),
                                 static_cast<CInst*>(bench.Make<CInstStringQueue>(589)),
                                 static_cast<CInst*>(bench.Make<CInstStringStack>(590))}) {
            SCOPED_TRACE(component->GetTypeId());
            EXPECT_THROW(DataBench::LoadBody(component, body, kCurrentVersion), CArchiveException);
            // A failed load leaves the component empty but usable, so saving it writes a count of
            // zero and no strings.
            EXPECT_EQ(DataBench::SaveBody(component), BodyBytes().Int(0).bytes);
        }
    }
}

} // namespace
