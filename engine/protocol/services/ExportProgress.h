#pragma once
// Counts the components an export saves (or loads) while it is registered with the
// engine, moves the progress bar of the export's dialog, keeps that dialog responsive
// and carries its cancel request to the save and load code. Lives on the stack of the
// export routine; UI thread only.
#include "engine/protocol/ProtocolTypes.h"

// The progress bar the dialog shows: done out of total.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetPosition(int position) = 0;
};

class ExportProgress {
public:
    // A total of 0 or less counts the modules and components of the engine's schematic.
    ExportProgress(CSynth* synth, int total);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // The bar is not owned.
    void AttachProgressBar(IProgressBar* bar);
    // One more step, never beyond the total. Only pumped steps (those of modules) let
    // the dialog handle its waiting events and move the bar.
    void Step(bool pump);
    void Complete();
    void Cancel() { m_cancelled = true; }

    bool IsCancelled() const { return m_cancelled; }
    int GetDone() const { return m_done; }
    int GetTotal() const { return m_total; }

private:
    int m_done = 0;
    int m_total;
    bool m_cancelled = false;
    CSynth* m_synth;
    IProgressBar* m_bar = nullptr;
};

// The counter registered with the engine, when there is one.
ExportProgress* ProgressOf(CInst* component);
