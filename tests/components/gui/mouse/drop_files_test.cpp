/*
 * Checks how files dragged over a panel area are filtered, reported and claimed. The filter is
 * first called directly with lists of paths; after that a bench sends drag and drop events through
 * the panel and logs the outputs that fire. Entering the area filters the files and turns the over
 * output on, and leaving it or dropping turns it off. The trigger output fires only for a drop
 * inside with files that pass. An event's claimed flag tells whether the component used it.
 */
#include "components/gui/mouse/CInstMouseDropFiles.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct DropBench {
    DropBench(const char* filter, bool withArea = true, int limit = 0, bool folders = false)
    {
        drop = b.OnPanel<CInstMouseDropFiles>(662, {ctView, ctArea, ctString, ctBoolean, ctInt},
                                              {ctStringArray, ctFloat, ctFloat, ctBoolean, ctTrigger});
        CTestValueSource* area = b.Source(drop, 1);
        // Without an area the source stays connected but has nothing to give, which is the case of
        // the missing area.
        if (withArea)
            area->area = Gdiplus::RectF(1, 1, 10, 10);
        b.Source(drop, 2)->text = filter;
        b.Source(drop, 3, folders ? 1.0f : 0.0f);
        b.Source(drop, 4, float(limit));
        log = b.Log(drop, 5);
        // The over output is read each time an output fires, so the log holds its state at that
        // moment as 1 or 0.
        log->watch = [this] { return drop->R2L_GetBoolean(0, 3) ? 1.0f : 0.0f; };
    }
    CMouseEvent Send(int kind, float x, float y, std::vector<CString> files)
    {
        CMouseEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.files = std::move(files);
        // Sent out of the panel's own output, the way the component gets its mouse events. The
        // component writes to this event, so the returned copy carries its claim.
        b.panel->GetOutputConnector(0)->L2R_Mouse(b.panel->NextTriggerId(), &event);
        return event;
    }
    std::vector<CString> Paths() { return *drop->R2L_GetStringArray(1, 0); }
    // The over output's values each time it fired.
    std::vector<float> OverChanges() const
    {
        std::vector<float> out;
        // The two lists run in step: entry i of seen was read when entry i of inputs fired, and
        // input 3 is the over output.
        for (size_t i = 0; i < log->inputs.size(); ++i)
            if (log->inputs[i] == 3)
                out.push_back(log->seen[i]);
        return out;
    }

    MouseBench b;
    CInstMouseDropFiles* drop = nullptr;
    CTriggerLog* log = nullptr;
};

TEST(DropFilesFilter, PatternsBecomeExtensionsComparedWithoutCase)
{
    struct Case {
        const char* filter;
        std::vector<CString> paths;
        int limit;
        std::vector<CString> accepted;
    };
    // A comma separates patterns but a semicolon does not: the first filter acts as the single
    // extension wavmp3, so a.wav and b.mp3 are refused. A limit of 0 still lets one file through,
    // and a limit of 2 keeps the first two in their order.
    const Case cases[] = {
        {"*.wav; *.mp3", {"a.wav", "b.mp3", "c.wavmp3"}, 5, {"c.wavmp3"}},
        {".WAV", {"take1.wav", "TAKE2.Wav", "take3.aif"}, 5, {"take1.wav", "TAKE2.Wav"}},
        {" *.wav , *.AIF ", {"x.aif", "y.wav", "z.txt"}, 5, {"x.aif", "y.wav"}},
        {"*.wav", {"a.wav", "b.wav", "c.wav"}, 0, {"a.wav"}},
        {"*.wav", {"a.wav", "b.wav", "c.wav"}, 2, {"a.wav", "b.wav"}},
        {"*.wav", {"noextension", "dir.v/file"}, 5, {}},
        {"", {"a.wav", "b.txt"}, 5, {"a.wav", "b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(CInstMouseDropFiles::Filter(c.paths, c.filter, false, c.limit), c.accepted);
    }
}

TEST(DropFilesFilter, FoldersPassOnlyWhenAskedFor)
{
    ScratchFolder scratch;
    const CString folder = (scratch / "Loops").c_str();
    // The folder has to exist on disk to count as one, while b.wav is judged by its name alone and
    // is never created.
    std::filesystem::create_directory(scratch / "Loops");
    const std::vector<CString> paths{folder, "b.wav"};
    EXPECT_EQ(CInstMouseDropFiles::Filter(paths, "", false, 5), std::vector<CString>({"b.wav"}));
    EXPECT_EQ(CInstMouseDropFiles::Filter(paths, "", true, 5), paths);
    // A folder that is allowed skips the pattern: *.txt refuses b.wav but keeps the folder.
    EXPECT_EQ(CInstMouseDropFiles::Filter(paths, "*.txt", true, 5), std::vector<CString>({folder}));
    EXPECT_EQ(CInstMouseDropFiles::Filter(paths, "*.wav", false, 5), std::vector<CString>({"b.wav"}));
}

TEST(DropFilesComponent, InOutAndInAgainTurnsOverTrueFalseTrueAndFiltersAtEachEntry)
{
    DropBench d("*.wav", true, 5);
    EXPECT_TRUE(d.Send(mouseDragOver, 2, 2, {"a.wav", "b.txt"}).claimed);
    EXPECT_EQ(d.Paths(), std::vector<CString>({"a.wav"}));
    // Repeated moves over the area only move the point.
    EXPECT_TRUE(d.Send(mouseDragOver, 3, 4, {"c.wav"}).claimed);
    EXPECT_EQ(d.Paths(), std::vector<CString>({"a.wav"}));
    EXPECT_EQ(d.drop->R2L_GetFloat(1, 1), 3.0f);
    EXPECT_EQ(d.drop->R2L_GetFloat(1, 2), 4.0f);
    // The area reaches from 1 to 11, so 20 is outside. This first move out is claimed because it
    // ends the over state; the next one, at 30, has nothing left to end and is not claimed.
    EXPECT_TRUE(d.Send(mouseDragOver, 20, 2, {"a.wav"}).claimed);
    EXPECT_FALSE(d.Send(mouseDragOver, 30, 2, {"a.wav"}).claimed);
    // Coming back in is a new entry, so the list is filtered afresh and a.wav gives way to d.wav.
    EXPECT_TRUE(d.Send(mouseDragOver, 2, 2, {"d.wav"}).claimed);
    EXPECT_EQ(d.Paths(), std::vector<CString>({"d.wav"}));
    EXPECT_EQ(d.OverChanges(), std::vector<float>({1, 0, 1}));
}

TEST(DropFilesComponent, ADropInsideFiresTheTriggerAndEndsOverWhileALeaveOrADropOutsideOnlyEndsIt)
{
    DropBench d("*.wav", true, 5);
    d.Send(mouseDragOver, 2, 2, {"a.wav"});
    EXPECT_TRUE(d.Send(mouseDrop, 5, 6, {"a.wav", "b.wav"}).claimed);
    // A drop filters the files it brings itself, so b.wav appears though the drag before it had
    // only a.wav.
    EXPECT_EQ(d.Paths(), std::vector<CString>({"a.wav", "b.wav"}));
    EXPECT_EQ(std::count(d.log->inputs.begin(), d.log->inputs.end(), 4), 1);
    EXPECT_EQ(d.OverChanges(), std::vector<float>({1, 0}));

    // Both endings come at 50, 50, outside the area. They are claimed for ending the over state,
    // yet the trigger on output 4 stays silent.
    for (int end : {int(mouseDragLeave), int(mouseDrop)}) {
        DropBench o("*.wav", true, 5);
        o.Send(mouseDragOver, 2, 2, {"a.wav"});
        EXPECT_TRUE(o.Send(end, 50, 50, {"a.wav"}).claimed);
        EXPECT_EQ(std::count(o.log->inputs.begin(), o.log->inputs.end(), 4), 0);
        EXPECT_EQ(o.OverChanges(), std::vector<float>({1, 0}));
        EXPECT_EQ(o.drop->R2L_GetFloat(1, 1), 2.0f); // the point keeps its last value
    }
}

TEST(DropFilesComponent, FilesThatDoNotPassOrAMissingAreaGiveNoOutputAndNoClaim)
{
    DropBench refused("*.wav", true, 5);
    EXPECT_FALSE(refused.Send(mouseDragOver, 2, 2, {"a.txt"}).claimed);
    EXPECT_FALSE(refused.Send(mouseDrop, 2, 2, {"a.txt"}).claimed);
    // No output fires at all, so a refused drag never turns over on, not even for a moment.
    EXPECT_TRUE(refused.log->inputs.empty());

    DropBench noArea("", false, 5);
    EXPECT_FALSE(noArea.Send(mouseDragOver, 2, 2, {"a.wav"}).claimed);
    EXPECT_FALSE(noArea.Send(mouseDrop, 2, 2, {"a.wav"}).claimed);
    EXPECT_TRUE(noArea.log->inputs.empty());
}

TEST(DropFilesComponent, OtherKindsAreIgnored)
{
    DropBench d("", true, 5);
    // Relies on the order of the event kinds: those for dragging and dropping files must stay
    // outside this range, or the loop would send one that the component claims.
    for (int kind = mouseLDown; kind <= mouseWheelCaptured; ++kind)
        EXPECT_FALSE(d.Send(kind, 2, 2, {"a.wav"}).claimed);
    EXPECT_TRUE(d.log->inputs.empty());
}

} // namespace
