#pragma once
// Start-up services of layers that do not exist yet: the Ruby interpreter host and the
// drawing layer. Until their own code replaces these, starting them does nothing.

class CRubyHost {
public:
    // Once per process: starts the interpreter thread.
    void Start();
};

// The process-wide Ruby host, made on the first call.
CRubyHost& GetRubyHost();

// Starts the drawing library once per process; 0 for success.
int GdiplusStartupHelper();
