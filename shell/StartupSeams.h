#pragma once
// Start-up services of layers above the shell: the Ruby interpreter host, which the
// deliverable installs before the start-up runs, and the drawing layer.

// Starts the Ruby interpreter host once per process; none installed starts nothing.
using RubyHostStart = void (*)();
void SetRubyHostStart(RubyHostStart start);
void StartRubyHost();

// Starts the drawing library once per process; 0 for success.
int GdiplusStartupHelper();
