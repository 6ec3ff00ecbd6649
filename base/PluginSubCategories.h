#pragma once
// The VST 3 sub-category texts a plug-in's type index names: what the plug-in record
// stores as one byte and what the plug-in information component matches its text with.

// The number of type indices (0 to kPluginSubCategoryCount - 1).
inline constexpr int kPluginSubCategoryCount = 26;

// The VST 3 sub-category text of a type index ("Fx" for 0 and unknown indices).
const char* GetPluginSubCategories(int typeIndex);
