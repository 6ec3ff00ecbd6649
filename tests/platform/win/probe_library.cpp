// A tiny library for the loader tests; PROBE_MARKER tells the copies apart.
extern "C" __attribute__((visibility("default"))) int corvane_probe_marker()
{
    return PROBE_MARKER;
}
