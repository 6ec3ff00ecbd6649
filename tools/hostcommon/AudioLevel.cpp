/*
 * Reduces all channels to one peak and one RMS figure in a single pass, then converts both to
 * decibels and prints them.
 */
#include "tools/hostcommon/AudioLevel.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>

namespace {

double Decibels(double amplitude)
{
    // The logarithm is taken of positive amplitudes only; zero maps straight to -infinity.
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

} // namespace

AudioLevel MeasureLevel(const WavAudio& audio)
{
    double peak = 0, squares = 0;
    size_t count = 0;
    for (const std::vector<float>& channel : audio.channels)
        for (const float sample : channel) {
            const double magnitude = std::fabs(double(sample));
            // A sample that is not a number makes no level; it is left out.
            if (!std::isfinite(magnitude))
                continue;
            peak = std::max(peak, magnitude);
            squares += magnitude * magnitude;
            ++count;
        }
    // With no finite sample the count is 0, and the 0.0 avoids a division of zero by zero.
    return {Decibels(peak), Decibels(count ? std::sqrt(squares / double(count)) : 0.0)};
}

void PrintLevel(std::ostream& out, const AudioLevel& level)
{
    const std::ios::fmtflags flags = out.flags();
    out << std::fixed << std::setprecision(2) << "peak " << level.peakDb << " dBFS, RMS " << level.rmsDb << " dBFS";
    out.flags(flags);
}
