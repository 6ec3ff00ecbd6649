#pragma once
// The process-wide values of the engine core that every engine shares, beside the run
// mode, device switch and fixed names of the start-up state (base/RunMode.h,
// base/ModulePath.h) and the wave-table cache switch of the wave tables: the busy flag
// and the names known to the DSP code compiler. They exist before the first engine, are
// written on the start-up road (or around a load) and read from any thread.
#include "platform/mfc/CString.h"

#include <vector>

// Run modes 1, 2 and 3: the exported executable and the plug-ins, which keep no editor
// state (activation lists) and look for libraries beside themselves.
bool IsDeliverableRunMode();

// Set while the plug-in reads a schematic or the export builds a product; the timer
// service ignores its ticks meanwhile. Answers the value it replaces, which the writer
// puts back when it is done.
bool SetProcessBusy(bool busy);
bool IsProcessBusy();

// The built-in wave tables of the DSP code language: "sine", "dsine", "cosine",
// "dcosine", "sawtooth", "dsawtooth", "triangle", "dtriangle".
const std::vector<CString>& GetDspWaveTableNames();
// Its predefined constants, the voice-lane offsets of a sound process's data block first:
// "_CHANNEL_GATE_OFFSET" ... "_IS_POLY_PROCESS", then "_PI", "_DPI", "_E", "_DE",
// "_SQRT2", "_DSQRT2".
const std::vector<CString>& GetDspPredefinedConstantNames();
