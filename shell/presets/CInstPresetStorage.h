#pragma once
// CInstPresetStorage: a component that reaches preset components through the links of
// its first output (the Preset output), orders them, and writes or reads all their
// values as one preset chunk:
//   tag "WqCc" (current program) or "WqCa" (all programs), int32 format version (2),
//   int32 program count, int32 current program (version 2), the program names, int32
//   component count, then per component in store order its int32 kind and kind data.
// An optional header "/C/" and an int32 version may stand in front of a chunk.
#include "engine/protocol/CInst.h"
#include "engine/synth/ProgramChangeScope.h"

#include <cstddef>
#include <memory>
#include <vector>

class CInstPresetBase;
class PresetStage;

using PresetList = std::vector<CInstPresetBase*>;

// A chunk read and checked whole, waiting to be applied: the staged values of every
// component, the stored program names and the stored current program.
struct StagedChunk {
    StagedChunk();
    ~StagedChunk();
    StagedChunk(StagedChunk&&) noexcept;
    StagedChunk& operator=(StagedChunk&&) noexcept;

    // The staged values replace the components' values.
    void Apply();

    std::vector<std::unique_ptr<PresetStage>> stages;
    std::vector<CString> names;
    int32_t current = 0;
};

class CInstPresetStorage : public CInst {
public:
    using CInst::CInst;

    // The preset components reached from the Preset output, in link order; one reached
    // along two paths is listed twice.
    void CollectPresetComponents(PresetList& list);
    // Automatable components first, each group ascending by order, ties in link order.
    void CollectInHostOrder(PresetList& list);
    // Ascending by order, ties in link order.
    void CollectInStoreOrder(PresetList& list);

    // Writes one chunk; answers the program count of the first component in store order
    // (0 without components). names is read and left with the names written.
    int32_t SaveChunk(CArchive& ar, std::vector<CString>& names, bool currentOnly,
                      bool liveForCurrent);
    // Reads one chunk and answers its current program, or -1 when the chunk is refused.
    // The chunk is read completely before anything changes: a refused chunk leaves every
    // component and names as they were; an accepted one appends its program names.
    int32_t LoadChunk(CArchive& ar, std::vector<CString>& names, bool currentOnly);
    // Reads and checks one chunk without changing anything (its current program must be
    // one the components hold); false when it is refused.
    bool StageChunk(CArchive& ar, bool currentOnly, StagedChunk& staged);

    static void WriteChunkVersionHeader(CArchive& ar, int32_t version);
    // The header at the front of bytes: true with its version and length when present.
    static bool ReadChunkVersionHeader(const BYTE* bytes, size_t length, uint32_t& version,
                                       size_t& headerLength);

    static constexpr size_t kVersionHeaderLength = 7;

    // The presets as a plain-text table appended to text (tab-separated columns, one row
    // per component in store order, CR LF line ends); answers the program count written.
    // names is read and left as SaveChunk leaves it.
    int32_t WriteTextTable(CString& text, std::vector<CString>& names, bool currentOnly);
    // Reads a whole table; true when it was read to its end. Rows are read into staged
    // copies that replace the stored values only once the whole table has been read, so
    // a refused table changes nothing. Stored values change, live ones only when a
    // program is selected afterwards; the program names read are appended to names.
    bool ReadTextTable(const CString& text, std::vector<CString>& names, bool currentOnly);

protected:
    // The program-change options input of the preset manager and the preset readers:
    // keep the devices running, keep the voices, relink instead of rebuilding.
    static ProgramChangeScope::Options ChangeOptionsFrom(int options, bool notify, bool repaint);
    // The end of a preset read, inside its program change: the components take program
    // (force), and with the values in place recompiles are let through again.
    void ReselectProgram(int32_t program, ProgramChangeScope& change);
    // The current program of the first component reached (collection order), 0 without.
    int32_t FirstCurrentProgram();
    CString InputText(int input);
    int InputInt(int input);
    bool InputBoolean(int input);
    bool InputLinked(int input);
    void Fire(int output);

private:
    static void ChooseNames(std::vector<CString>& names, int32_t programs, int32_t current,
                            bool currentOnly);
};
