// Holds the source tree against its layers and names every include and link that breaks
// them, and every comment that names a file the tree does not hold, one "file:line: why"
// a line.
//   corvane_layering <source root>
#include "tools/layering/LayeringCheck.h"
#include "tools/layering/PathMentions.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_layering <source root>\n");
        return 2;
    }
    const LayeringReport report = CheckLayering(argv[1], ProjectLayerRules());
    for (const LayeringFault& fault : report.faults)
        std::printf("%s\n", FormatFault(fault).c_str());
    for (const LayeringFault& fault : report.unusedRules)
        std::printf("%s\n", FormatFault(fault).c_str());
    const std::vector<LayeringFault> mentions =
        CheckPathMentions(argv[1], ProjectGeneratedFolders());
    for (const LayeringFault& fault : mentions)
        std::printf("%s\n", FormatFault(fault).c_str());
    return report.faults.empty() && report.unusedRules.empty() && mentions.empty() ? 0 : 1;
}
