#pragma once
// The layers of the source tree, as data: which folder stands on which, the few declared
// exceptions, and the component files that still reach the engine object directly. The
// checker (LayeringCheck.h) holds every include and every link of the tree against them.
#include <string>
#include <vector>

// One floor of the house: folders that stand side by side. A folder may use its own
// files and those of any lower floor; a folder of the same floor or of a higher one only
// through a declared exception.
struct Layer {
    std::string name;
    std::vector<std::string> folders;
};

// A folder allowed to use another that is not below it, and why.
struct LayerException {
    std::string from;
    std::string to;
    std::string reason;
};

// A file that still uses a folder above its own floor, while the use is taken out; the
// list only shrinks.
struct FileStillReachingUp {
    std::string file;
    std::string to;
};

struct LayerRules {
    // Bottom first.
    std::vector<Layer> layers;
    std::vector<LayerException> exceptions;
    std::vector<FileStillReachingUp> filesStillReachingUp;
    // Top-level folders that are no part of the shipped code.
    std::vector<std::string> skippedFolders;
    // Folders of components: they speak the component protocol and do not include the
    // engine object's header.
    std::vector<std::string> componentFolders;
    std::string engineObjectHeader;
    // Component files that include it today; each is to move onto the protocol and
    // leave this list.
    std::vector<std::string> componentFilesStillIncludingEngineObject;
};

const LayerRules& ProjectLayerRules();
