#pragma once
// What the MIDI port devices throw when a port call fails. The port layer's own error
// text travels in the exception; the allocation and signalling failures have fixed texts.
#include <exception>
#include <string>

class CMIDIDeviceException : public std::exception {
public:
    explicit CMIDIDeviceException(std::string text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

class CMIDIInException : public CMIDIDeviceException {
public:
    using CMIDIDeviceException::CMIDIDeviceException;
};

class CMIDIOutException : public CMIDIDeviceException {
public:
    using CMIDIDeviceException::CMIDIDeviceException;
};

class CMIDIInEventFailure : public std::exception {
public:
    const char* what() const noexcept override
    {
        return "Unable to create a signalling event for CMIDIInDevice object.";
    }
};

class CMIDIInMemFailure : public std::exception {
public:
    const char* what() const noexcept override
    {
        return "Memory allocation within a CMIDIInDevice object failed.";
    }
};

class CMIDIOutEventFailure : public std::exception {
public:
    const char* what() const noexcept override
    {
        return "Unable to create a signalling event for CMIDIOutDevice object.";
    }
};

class CMIDIOutMemFailure : public std::exception {
public:
    const char* what() const noexcept override
    {
        return "Memory allocation within a CMIDIOutDevice object failed.";
    }
};
