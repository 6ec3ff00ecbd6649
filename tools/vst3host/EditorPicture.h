#pragma once
// The plug-in's editor as a host shows it: a top-level window of our own X connection
// holds the view, a frame offers the run loop (timers and descriptors, served here on
// our thread), and what the window shows is read back and written as a PNG.
#include "tools/vst3host/Vst3Instance.h"

#include <ostream>
#include <string>

// Throws Vst3HostError without a display, without an editor view, or when the view
// refuses our window.
void WriteEditorPicture(Vst3Instance& instance, const std::string& path, std::ostream& out);
