// A small library that the tests embed in archives and load from memory. Its constructor
// sets the marker, so a right answer also shows that constructors ran.
#ifndef PROBE_MARKER
#define PROBE_MARKER 40
#endif

namespace {
int g_marker = 0;
__attribute__((constructor)) void Construct()
{
    g_marker = PROBE_MARKER;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int CorvaneProbeAdd(int a, int b)
{
    return a + b + g_marker;
}

// A variable with C linkage defined in a linkage block: "extern" and an initializer on
// one declaration draw a warning.
extern "C" {
__attribute__((visibility("default"))) int corvane_probe_data = 7;
}
