#pragma once
// The file paths of a text/uri-list as a drag source offers it: one URI a line, lines
// starting with "#" skipped. Only file URIs of this machine (an empty host or
// "localhost") become paths, percent-decoded from UTF-8 to the code page. A path that the
// code page cannot hold exactly, that holds a NUL or a bad escape, or that is too long
// for the programs that take dropped files (kMaxDroppedPath) is left out, so no dropped
// name ever stands for another file.
#include "platform/mfc/CString.h"

#include <string_view>
#include <vector>

// The longest path taken, in characters: the platform's path buffer less its terminator.
constexpr int kMaxDroppedPath = 259;

std::vector<CString> DecodeUriList(std::string_view list);
