/*
 * Moves whole files between disk and byte vectors and turns failures into HostError; the atomic
 * write is the plain one on another name, followed by a rename.
 */
#include "tools/hostcommon/HostFiles.h"

#include "tools/hostcommon/HostError.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw HostError(path + ": cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        throw HostError(path + ": cannot be read");
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches an error that shows
    // up only then, such as a full disk.
    out.close();
    if (!out)
        throw HostError(path + ": cannot be written");
}

void WriteFileBytesAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The name lies in path's own directory, which keeps the rename within it; the process id
    // keeps hosts running side by side apart.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    try {
        WriteFileBytes(temporary, bytes);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw HostError(path + ": cannot be written");
    }
}
