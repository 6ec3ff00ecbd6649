#pragma once
// The host's transport as the whole process sees it: tempo, musical position, bar start,
// time signature, offline rendering and play state. The plug-in shell writes them at
// the start of every audio block and then runs one notification pass; components read
// them when asked, and compiled code reads the float or double copies at fixed addresses. The
// values are process-wide, so every plug-in instance sees what any of them wrote last.
//
// Every value is kept twice, as a double and as a float copy for compiled code; both
// are atomics, since the audio thread writes what the UI thread reads. A change raises
// the value's flag; HostSync_NotifyAll clears the raised flags and tells the subscribers
// of each with one call id for the whole pass.
//
// The same unit keeps what the host told of itself, for the host-info components, and
// the cached maximum size of compiled code.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CString.h"

enum HostSyncIndex : int {
    hsTempo = 0,
    hsPpqPosition = 2, // quarter notes
    hsBarStartPosition = 3,
    hsTimeSigNumerator = 4,
    hsTimeSigDenominator = 5,
    hsOffline = 6, // every bit set when true, 0 when false
    hsPlaying = 7, // as offline
};
constexpr int kHostSyncValueCount = 8; // index 1 holds nothing and is never raised

// A component that follows a transport value. It keeps the engine it belongs to (null
// when it has none): the first subscriber of a pass with an engine supplies the call id.
class IHostSyncSubscriber {
public:
    explicit IHostSyncSubscriber(CSynth* synth) : m_subscriberSynth(synth) {}
    IHostSyncSubscriber(const IHostSyncSubscriber&) = delete;
    IHostSyncSubscriber& operator=(const IHostSyncSubscriber&) = delete;
    virtual ~IHostSyncSubscriber() = default;
    // The value at `index` changed in this block.
    virtual void OnHostSyncChanged(int index, CallId id) = 0;
    CSynth* GetSubscriberSynth() const { return m_subscriberSynth; }

private:
    CSynth* m_subscriberSynth;
};

// ---- Setters (the shell, on the audio thread) ------------------------------------------
// A value that differs from the stored double (NaN always differs) raises its flag.
void HostSync_SetTempo(double bpm);
void HostSync_SetPpqPosition(double quarterNotes);
void HostSync_SetBarStartPosition(double quarterNotes);
void HostSync_SetTimeSigNumerator(double value);
void HostSync_SetTimeSigDenominator(double value);
// Adds to the musical position; raises the flag unless d is 0.
void HostSync_AdvancePpqPosition(double quarterNotes);
// Where the per-sample loop advances the musical position itself, sample by sample and
// in step with the code that reads it: the double and its float copy. Once the loop has
// moved it on, it calls HostSync_RaisePpqPosition.
struct HostSyncPpqCursor {
    double* position;
    float* copy;
};
HostSyncPpqCursor HostSync_PpqCursor();
void HostSync_RaisePpqPosition();
// Raise the flag when the state differs from whether the stored value is not 0.
void HostSync_SetOffline(bool offline);
void HostSync_SetPlaying(bool playing);

// ---- Readers (any thread) -------------------------------------------------------------
double HostSync_GetValue(int index); // 0 for an index outside 0..7
bool HostSync_IsRaised(int index);
// The float copy compiled code reads; the address holds for the life of the process.
const float* HostSync_FloatAddress(int index);
// The double that Double readers' compiled code reads; held as long. Null for an index
// outside 0..7.
const double* HostSync_DoubleAddress(int index);

// ---- Notification ---------------------------------------------------------------------
// Once per block after the setters: for each raised flag from 0 to 7, the flag is cleared
// and its subscribers are told in subscription order. Runs under the engine lock, which
// subscribing and unsubscribing take too, so a list never changes under the walk.
void HostSync_NotifyAll();
// Appends unless subscribed already; false for an index outside 0..7 or null.
bool HostSync_Subscribe(int index, IHostSyncSubscriber* subscriber);
// Removes the first occurrence, keeping the others' order.
bool HostSync_Unsubscribe(int index, IHostSyncSubscriber* subscriber);

// ---- What the host told of itself ----------------------------------------------------------
// Stores the texts and the number, marks them known, then every host-info component of
// the process sends a trigger with a fresh call id on its outputs 0, 1 and 2.
void HostSync_SetHostInfo(const CString& first, const CString& second, int number);
CString HostSync_GetHostText(int which); // 0 the first text, 1 the second
int HostSync_GetHostNumber();
bool HostSync_IsHostInfoKnown();
void HostSync_AddHostInfoComponent(CInst* component);
void HostSync_RemoveHostInfoComponent(CInst* component);

// ---- Size of compiled code -----------------------------------------------------------------
// The initial size of the executable memory a compile writes into: the value stored in
// the schematic once one is set, before that the setting "Last max code size".
int GetMaxCodeSize();
void SetMaxCodeSize(int bytes);

// Back to the state of a fresh process (values, flags, subscribers, host information,
// code size); for tests.
void HostSync_ResetForTest();
