#pragma once
// Keeping a progress window responsive during a long save or load. Pumping here runs
// no timers, tickers or posted work (they would re-enter the engine in the middle of
// the save): it only lets the progress window, when one has registered, handle its own
// waiting events (painting, its Cancel button). Without one it does nothing.
#include <functional>

using MessagePumpHook = std::function<void()>;

// Installs the progress window's hook (an empty one removes it); returns the one it
// replaces.
MessagePumpHook SetMessagePumpHook(MessagePumpHook hook);

void PumpWaitingMessages();
