#pragma once
// A component that calls a function of a user library by path. It joins the engine
// registry while it has an engine, so that when another component releases the library
// (in the editor) the registry can tell it the library's functions are gone.
#include "platform/mfc/CString.h"

class IUserLibraryClient {
public:
    // The path the component asks the registry for.
    virtual CString GetLibraryPath() const = 0;
    // The library of that path was freed: drop any function cached from it and report
    // the outputs as not found.
    virtual void ResetOutputs() = 0;

protected:
    IUserLibraryClient() = default;
    virtual ~IUserLibraryClient() = default;
};
