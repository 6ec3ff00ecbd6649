#pragma once
// The ranked text search of the toolbox. Every word must occur in the item's name or
// second name (the catalogue's caption of a component type); a word scores for where it
// stands: at the start of the text, after a space, before a space or at the end, and
// fewer points the more words stand before it, each word weighted by its place in the
// search. An item whose names hold none of the first word can still match by its help
// text, with a score of one per word, below every match by name.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <optional>
#include <vector>

// The search text's words, lower-cased (split at spaces, each trimmed).
std::vector<CString> SplitSearchWords(const CString& searchText);

// The item's score for the lower-cased words, or nothing when it does not match. The
// texts are taken as they are and lower-cased here.
std::optional<int32_t> ScoreSearchItem(const std::vector<CString>& words, const CString& name,
                                       const CString& secondName, const CString& helpText);
