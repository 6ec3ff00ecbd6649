#include "tools/vst3host/MisalignedStackCall.h"

#include "tools/hostcommon/HostError.h"

using namespace vst3;

tresult ProcessOnMisalignedStack(IAudioProcessor& processor, ProcessData& data)
{
#if defined(__i386__)
    // The plug-in's own process, found through its virtual table, so that the trampoline
    // enters the plug-in itself rather than a compiled forwarder that might realign.
    using ProcessFunction = tresult (*)(IAudioProcessor*, ProcessData*);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    const auto function = (ProcessFunction)(processor.*(&IAudioProcessor::process));
#pragma GCC diagnostic pop
    return CorvaneCallOffBy4(reinterpret_cast<void*>(function), &processor, &data);
#else
    (void)processor;
    (void)data;
    throw Vst3HostError("only the 32-bit host enters process on a misaligned stack");
#endif
}
