#pragma once
// The driver probes: a hardware component calls its family's probe just before it first
// uses the vendor's library. A probe answers true when every file of the family loads.
// Otherwise, with warn set, it tells the user once per process (with once set; every
// time without) and answers false; the component then stays disconnected.
//
// The message is posted to the UI thread and the probe answers at once, so a probe
// called on the audio, scheduler or a device thread never raises a box there. The warned
// flag is taken by an atomic exchange: probes on several threads at once show one box.

bool CheckFtdiDll(bool warn, bool once);
bool CheckLabJackDlls(bool warn, bool once);
bool CheckOwlDlls(bool warn, bool once);
bool CheckPhidgetsDll(bool warn, bool once);
bool CheckXInputDll(bool warn, bool once);
bool CheckXimeaDll(bool warn, bool once);
bool CheckZBDeviceDll(bool warn, bool once);

// For tests: every probe's warned flag cleared.
void ResetDriverProbeWarnings();
