#pragma once
// The built-in module resources whose contents are components above the engine: each is
// built here through the component factory and written by the module's own save, as a
// resource (byte count, file version, then the module as its save writes it). The program
// AuthorModules writes them to the bodies the build embeds; a test builds them again and
// compares them with those files byte for byte.
#include "tools/moduleres/RetiredModuleRows.h"

#include <cstdint>
#include <string>
#include <vector>

// The stream de-zipper's contents (resource 4005): a stream glide, an Int edit box, the
// stream input, the stream output and a Float input, in this order, linked edit output 0
// to glide input 1, stream input to glide input 0 and glide output 0 to the stream output.
std::vector<unsigned char> AuthorDezipModule();

// Every component class and the catalogue, installed once for the process.
void PrepareAuthoringFactory();

// The body of a retired type's stand-in module, built from its row.
std::vector<unsigned char> AuthorRetiredModule(const RetiredModuleRow& row);

struct AuthoredBody {
    uint16_t id;
    std::vector<unsigned char> bytes;
    // Where the body is committed, below tools/moduleres/bodies: the retired types' bodies
    // stand apart, those that expose ports from those that are a named module alone.
    std::string file;
};

// Every body this program authors, 4005 first, then 4500 to 4568.
std::vector<AuthoredBody> AuthorAllModules();
