#pragma once
// A failure of a test host or of the plug-in it drives, with a message for the user.
#include <stdexcept>

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The VST 3 host's name for it.
using Vst3HostError = HostError;
