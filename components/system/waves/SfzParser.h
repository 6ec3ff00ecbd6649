#pragma once
// Reading an SFZ text into regions. Any white space separates tokens and a line ends at
// LF, with or without CR (so LF-only and tab-aligned files read as CR LF ones do); a
// token that begins with "//" comments out the rest of its line. Each separating
// character makes a separator of its own, so a sample name keeps its runs of spaces
// (a tab in a name becomes a space); the blanks before a line end belong to it.
//
// "<group>" sets the defaults every later region starts from (a later group changes
// only what it names); "<region>" adds a region when one of its opcodes is known. Other
// headers and stray words are skipped. A "sample" value runs over the following tokens
// until one holds ".WAV" (in any case); when the text ends first, the whole text fails.
#include "components/system/waves/SampleLoop.h"
#include "components/system/waves/SfzRegion.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct SfzToken {
    std::string_view text; // empty between two adjacent separators
    int line = 0;
};

std::vector<SfzToken> TokenizeSfz(std::string_view text);

// The path a sample value names: a relative folder part resolved against the SFZ
// folder, a bare name joined to it, an absolute one as it stands.
CString ResolveSfzSamplePath(const CString& sfzFolder, const CString& value);

class SfzParser {
public:
    using LoopReader = std::function<std::optional<SampleLoop>(const CString& path)>;

    // folder: the SFZ file's folder with its trailing separator.
    SfzParser(CString folder, LoopReader readLoop);

    // False when a sample value runs out of tokens; regions then holds what was read
    // before and the caller drops it.
    bool Parse(std::string_view text, SfzRegion& group, std::vector<SfzRegion>& regions) const;

private:
    // Applies the opcodes from at up to the next header; false on a failed sample value.
    bool ApplyOpcodes(const std::vector<SfzToken>& tokens, size_t& at, SfzRegion& region) const;
    bool ApplySample(const std::vector<SfzToken>& tokens, size_t& at, std::string_view first,
                     SfzRegion& region) const;

    CString m_folder;
    LoopReader m_readLoop;
};
