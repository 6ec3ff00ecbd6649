#pragma once
// A failure of the test host or of the plug-in it drives, with a message for the user.
#include <stdexcept>

class Vst3HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
