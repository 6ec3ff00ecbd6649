#include "tests/support/RetiredRecords.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstDeprecated.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/ITypeRecord.h"
#include "tests/support/EngineBench.h"

#include <algorithm>
#include <memory>

// The size is fixed: an entry dropped without changing the 77 would leave a 0 at the end instead
// of failing to compile.
const std::array<int, 77> kRetiredTypeIds = {
    7,   13,  26,  28,  31,  34,  45,  46,  47,  48,  49,  50,  51,  52,  68,  71,  79,  120, 121, 124,
    141, 146, 156, 159, 163, 175, 176, 177, 178, 179, 183, 184, 185, 186, 191, 192, 201, 204, 217, 260,
    276, 279, 284, 341, 342, 349, 363, 368, 377, 379, 427, 442, 452, 461, 471, 479, 480, 482, 491, 503,
    504, 519, 527, 528, 540, 560, 581, 582, 591, 601, 608, 621, 640, 644, 657, 660, 1190};

std::vector<BYTE> RetiredData(int retiredId, CInstCustom& body)
{
    switch (retiredId) {
    case 26:
    case 48:
    case 51: return std::vector<BYTE>(8, 0xEE);
    case 50: return std::vector<BYTE>(24, 0xEE);
    case 71: return std::vector<BYTE>(12, 0xEE);
    case 120: return ArchiveBytes([](CArchive& ar) { ar << INT(0) << INT(0); });
    case 156: return ArchiveBytes([](CArchive& ar) { ar << INT(0); });
    default: break;
    }
    // An inner type of 0, or one that body does not contain, ends in empty data. Otherwise the
    // reader's own save produces the block it later reads.
    const int inner = CInstDeprecated::InnerReaderType(retiredId);
    CInst* reader = inner ? body.FindInstanceByType(inner) : nullptr;
    return reader ? ArchiveBytes([&](CArchive& ar) { reader->SaveBin(ar); }) : std::vector<BYTE>{};
}

std::vector<BYTE> RetiredRecord(int retiredId, const CString& name, int x, int y, const std::vector<BYTE>& data)
{
    return ArchiveBytes([&](CArchive& ar) {
        ar << SHORT(retiredId) << SHORT(x) << SHORT(y) << name;
        if (!data.empty())
            ar.Write(data.data(), UINT(data.size()));
    });
}

std::vector<BYTE> Spliced(const std::vector<BYTE>& bytes, const std::vector<BYTE>& from, const std::vector<BYTE>& to)
{
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // std::search matches an empty pattern at the very start, so an empty from needs its own test
    // to count as not found.
    if (from.empty() || at == bytes.end())
        return {};
    // Replacing 2 3 by 9 in 1 2 3 4 gives 1, then 9, then 4; the lengths may differ.
    std::vector<BYTE> out(bytes.begin(), at);
    out.insert(out.end(), to.begin(), to.end());
    out.insert(out.end(), at + std::ptrdiff_t(from.size()), bytes.end());
    return out;
}

RetiredStandIns AddRetiredStandIns(CSynth& synth, CInstCustom& root, const std::vector<int>& retiredIds)
{
    RetiredStandIns standIns;
    for (size_t i = 0; i < retiredIds.size(); ++i) {
        // Ten to a row, 12 units apart: index 23 lands at x 96, y 34. The position and the id in
        // the name keep the saved bytes of the modules apart, so each search finds its own.
        const int x = 60 + int(i % 10) * 12;
        const int y = 10 + int(i / 10) * 12;
        // The retired component as the factory builds it gives the blocks its inner readers read.
        std::unique_ptr<CInst> body(CreateInstanceOfType(&root, retiredIds[i], &synth, 0, 0));
        auto* retired = dynamic_cast<CInstDeprecated*>(body.get());
        const std::vector<BYTE> data = retired ? RetiredData(retiredIds[i], *retired) : std::vector<BYTE>{};
        CInst* module = CreateInstanceOfType(&root, 1, &synth, x, y);
        root.GetContents().AddComponent(module);
        CString name;
        name.Format("stand-in %d", retiredIds[i]);
        module->SetName(name);
        standIns.modules.push_back(module);
        standIns.records.push_back(RetiredRecord(retiredIds[i], "", x, y, data));
    }
    return standIns;
}

std::vector<BYTE> WithRetiredRecords(std::vector<BYTE> stream, const RetiredStandIns& standIns)
{
    // One failed splice empties the stream and ends the loop, so a partly replaced stream is not
    // returned.
    for (size_t i = 0; i < standIns.modules.size() && !stream.empty(); ++i)
        stream = Spliced(stream, SaveToBytes(*standIns.modules[i]), standIns.records[i]);
    return stream;
}
