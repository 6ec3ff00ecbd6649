// A library whose constructor creates the file named by CORVANE_MARKER_FILE: a test
// that finds no such file knows the library's code never ran.
#include <cstdio>
#include <cstdlib>

namespace {
__attribute__((constructor)) void LeaveMarker()
{
    if (const char* path = std::getenv("CORVANE_MARKER_FILE"))
        if (std::FILE* file = std::fopen(path, "w"))
            std::fclose(file);
}
} // namespace

extern "C" __attribute__((visibility("default"))) void MarkerFunction(int, void**, void**) {}
