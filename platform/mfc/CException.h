#pragma once
// The class library's exception family. Exceptions are thrown by value and caught by
// reference (catch (const CArchiveException& e)); every one is a std::exception, so a
// catch-all at a host entry point stops them too.
#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "class library exception"; }
};

// An allocation the class library could not make, or a fixed memory file asked to grow.
class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// An index outside a collection or string, or a negative length.
class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "invalid argument"; }
};
