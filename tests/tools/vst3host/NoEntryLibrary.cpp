// A shared library that is no plug-in: it exports none of the entry points.
extern "C" __attribute__((visibility("default"))) int CorvaneNotAPlugin()
{
    return 1;
}
