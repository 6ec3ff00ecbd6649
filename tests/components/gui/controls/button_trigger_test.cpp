/*
 * Drives the trigger button from two sides: presses that go through its hit test and mouse event,
 * and stored properties that go through its load and save. ButtonBench makes a new button for each
 * case, so no trigger or relink carries over from the case before. The stored bytes are built
 * field by field with Put, and what the button saves is compared with them whole.
 */
#include "components/gui/controls/CInstButtonTrigger.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Appends the value's bytes as they lie in memory, so the argument's type decides the stored size:
// INT(1) adds four bytes, SHORT(3) two. The casts at the calls are therefore part of the record
// format.
template <class T> void Put(std::vector<BYTE>& bytes, T value)
{
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

struct ButtonBench {
    ButtonBench() { button = b.Make<CInstButtonTrigger>(17, {}, {ctTrigger}); }
    MouseBench b;
    CInstButtonTrigger* button = nullptr;
};

TEST(ButtonTrigger, OnlyALeftPressOnTheButtonAreaFires)
{
    struct Case {
        float x, y;
        int kind;
        bool fires;
    };
    // The area takes in its left and top edges but not its right one: (1, 2) fires, x = 3 does
    // not, and y = 1.9 lies just above it.
    const Case cases[] = {{2.5f, 3.9f, mouseLDown, true}, {1, 2, mouseLDown, true}, {3, 3, mouseLDown, false},
                          {2, 1.9f, mouseLDown, false}, {2.5f, 3, mouseRDown, false}, {2.5f, 3, mouseLUp, false}};
    for (const Case& c : cases) {
        ButtonBench t;
        CTriggerLog* log = t.b.Log(t.button, 1);
        Gdiplus::PointF point(c.x, c.y);
        CMouseEvent event;
        event.kind = c.kind;
        event.x = c.x;
        event.y = c.y;
        // The event is sent after a hit alone, so a miss is decided by the hit test, while the
        // wrong button or a release is decided by the event's kind.
        if (t.button->SchematicHitTest(&point))
            t.button->SchematicMouseEvent(&event);
        EXPECT_EQ(log->inputs.size(), c.fires ? 1u : 0u) << c.x << ", " << c.y << " kind " << c.kind;
    }
}

TEST(ButtonTrigger, StoredPropertiesLoadByVersionAndSaveTheCurrentForm)
{
    // A relink as version 60 stores it: one layout record and one order, without counts.
    std::vector<BYTE> v60 = {1, 1};
    Put(v60, 1.5f), Put(v60, 2.5f), Put(v60, INT(20)), Put(v60, INT(8)), Put(v60, 20.0f), Put(v60, 8.0f);
    Put(v60, SHORT(3));
    std::vector<BYTE> current = {1, 1};
    Put(current, INT(1));
    Put(current, 1.5f), Put(current, 2.5f), Put(current, INT(20)), Put(current, INT(8)), Put(current, 20.0f),
        Put(current, 8.0f);
    current.insert(current.end(), {0, 0, 0, 0, 0}); // edge flags, no explicit area
    Put(current, INT(1)), Put(current, SHORT(3));

    struct Case {
        std::vector<BYTE> stored;
        int16_t version;
        bool relink;
        std::vector<BYTE> saved;
    };
    // Version 58 stores no properties bytes at all, so an empty record loads, and it saves as two
    // zero bytes. The version 60 relink saves with the counts and the five zero bytes it lacked.
    const Case cases[] = {{{}, 58, false, {0, 0}}, {v60, 60, true, current}, {current, 157, true, current},
                          {{0, 0}, 157, false, {0, 0}}};
    for (const Case& c : cases) {
        ButtonBench t;
        LoadBody(*t.button, c.stored, c.version);
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        EXPECT_EQ(t.button->GetRelink() != nullptr, c.relink);
        EXPECT_EQ(SaveBody(*t.button), c.saved);
    }
}

TEST(ButtonTrigger, AShortPropertiesPartFailsTheLoadAndKeepsNoRelink)
{
    // This record breaks off after the first float of its layout entry, and the shorter one lacks
    // the byte after the flag. A relink read halfway must not stay on the button.
    std::vector<BYTE> stored = {1, 1};
    Put(stored, INT(1));
    Put(stored, 1.5f);
    for (const std::vector<BYTE>& bytes : {std::vector<BYTE>{1}, stored}) {
        ButtonBench t;
        EXPECT_ANY_THROW(LoadBody(*t.button, bytes, 157));
        EXPECT_EQ(t.button->GetRelink(), nullptr);
    }
}

} // namespace
