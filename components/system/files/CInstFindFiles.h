#pragma once
// CInstFindFiles: the names of the entries of a folder that match a wildcard pattern.
// Inputs: 0 the pattern (a folder, then a name with "*" and "?"; relative to the current
// folder), 1 search. Outputs: 0 the names (without folder, in the folder's order; "." and
// ".." and sub-folders too when they match), 1 their count, 2 done; a search fires all
// three in that order, an empty or over-long pattern or a missing folder giving no names.
#include "engine/protocol/CInst.h"

#include <string>
#include <vector>

class CInstFindFiles : public CInst {
public:
    CInstFindFiles(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    std::vector<CString> m_names;
};

// The names of the entries matching pattern, in the order the folder lists them.
std::vector<CString> FindMatchingNames(const std::string& pattern);
