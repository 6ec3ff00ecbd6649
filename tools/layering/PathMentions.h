#pragma once
// Comments that name a file of the tree by its path ("engine/synth/CSynth.h") go stale
// when the file moves or goes. The check reads the comments of every source file and
// names each mention whose first segment is a top-level folder of the tree and whose file
// is not there.
#include "tools/layering/LayeringCheck.h"

#include <filesystem>
#include <string>
#include <vector>

// `generatedFolders`: top-level folders that hold built or written files (build trees,
// outputs); they are neither read nor taken as a path's first segment.
std::vector<LayeringFault> CheckPathMentions(const std::filesystem::path& root,
                                             const std::vector<std::string>& generatedFolders);

// The project's generated folders.
const std::vector<std::string>& ProjectGeneratedFolders();
