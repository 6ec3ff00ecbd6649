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

class CInst;
class CInstCustom;
class CSynth;

// The steps every authored body is made of. A component of the type is made at (x, y) and
// added to the parent's contents; a link that cannot be made, or a type without a class,
// throws.
CInst* AuthorComponent(CSynth& synth, CInstCustom* parent, int type, int x, int y);
void AuthorLink(CInstCustom* module, CInst* from, int output, CInst* to, int input);
// A module inside the engine's top module, with the zoom every authored body is stored with.
CInstCustom* AuthorModule(CSynth& synth);
// The module as a resource: byte count, the file version our save writes, then the module.
std::vector<unsigned char> AuthoredResourceBytes(CInstCustom& module);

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

// Every body this program authors: the properties bodies 4000 to 4004, then 4005, then
// 4500 to 4568.
std::vector<AuthoredBody> AuthorAllModules();
