#pragma once
// The presence checks that every libVLC-using entry point of the media components runs
// first. A check answers true when libVLC and its core load and each plug-in its media
// chain needs lies in libVLC's plug-in folder. Otherwise, with warn set, it shows its
// message (once per process and check with once set) and answers false. Everything is
// looked for again on each call, so libraries installed while the plug-in runs are found
// by the next one. Callers are on the UI thread, where the message is shown.
#include <string>

bool CheckVlcAudioDlls(bool warn, bool once);
bool CheckVlcVideoDlls(bool warn, bool once);

// The folder libVLC loads its plug-ins from: "vlc/plugins" beside the loaded libvlc.so.5;
// empty when libVLC is not loaded.
std::string VlcPluginFolder();

// For tests: the checks look for the plug-ins in this folder (empty: libVLC's own), and
// both warned flags are cleared.
void SetVlcPluginFolderForTests(std::string folder);
void ResetVlcCheckWarnings();
