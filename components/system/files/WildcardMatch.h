#pragma once
// Wildcard names as file searches take them: "*" stands for any run of characters (also
// none), "?" for exactly one; every other character, "[" included, stands for itself,
// letters matching in either ASCII case.
#include <string_view>

bool WildcardMatch(std::string_view pattern, std::string_view name);
