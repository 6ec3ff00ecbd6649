#pragma once
// Records of retired component types as old schematics hold them: the type id, the common
// record (position and name), then what the type stored of its own. Tests put them in place
// of a stand-in component's record in a saved stream.
#include "platform/mfc/CString.h"
#include "platform/mfc/CArchive.h"

#include <array>
#include <vector>

class CInst;
class CInstCustom;
class CSynth;

// The 77 retired ids the factory builds from the built-in modules.
extern const std::array<int, 77> kRetiredTypeIds;

// What the retired type stored after the common record: the counts and blocks the loader
// skips (all counts 0), or the block the inner reader of body (the retired component as
// the factory built it) reads; nothing for the others.
std::vector<BYTE> RetiredData(int retiredId, CInstCustom& body);

// The whole record: type id, position (int16 each), name, data.
std::vector<BYTE> RetiredRecord(int retiredId, const CString& name, int x, int y, const std::vector<BYTE>& data);

// The bytes with the first occurrence of from replaced by to; empty when from is absent.
std::vector<BYTE> Spliced(const std::vector<BYTE>& bytes, const std::vector<BYTE>& from, const std::vector<BYTE>& to);

// Plain modules in root, one for each retired id at a position of its own, each named
// after its id, and the retired record that takes each one's place in a saved stream.
struct RetiredStandIns {
    std::vector<CInst*> modules;
    std::vector<std::vector<BYTE>> records;
};
RetiredStandIns AddRetiredStandIns(CSynth& synth, CInstCustom& root, const std::vector<int>& retiredIds);

// The stream with each stand-in's record replaced by its retired record; empty when one of
// them is not found.
std::vector<BYTE> WithRetiredRecords(std::vector<BYTE> stream, const RetiredStandIns& standIns);
