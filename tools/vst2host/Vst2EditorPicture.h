#pragma once
// The plug-in's editor as a VST 2 host shows it: a top-level window of our own X
// connection is the parent the editor opens in, the host's idle calls run a few rounds,
// and what the window shows is written as a PNG.
#include <ostream>
#include <string>

class Vst2Instance;

// Throws HostError without a display, without an editor, or when the editor does not open.
void WriteVst2EditorPicture(Vst2Instance& instance, const std::string& path, std::ostream& out);
