#pragma once
// The user-interface fonts, chosen by a small style code, with the fall-back families
// used when a family is not installed. Sizes are heights in pixels.
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"

// The family called name, or when it is not installed the one called fallbackName
// (which may itself be missing). The caller deletes it.
Gdiplus::FontFamily* FontFamilyWithFallback(const WCHAR* name, const WCHAR* fallbackName);
// The font's family name in single bytes, '?' for each character past ASCII.
CString NarrowFamilyName(const Gdiplus::Font& font);
// A new font of size pixels for style code 0..26 (any other code acts as 9, regular
// Arial). The caller deletes it.
Gdiplus::Font* CreateUiFont(int styleCode, float size);

// The codes the graphics objects use.
constexpr int kUiFontTitle = 9;
constexpr int kUiFontConnectorLabel = 11;
constexpr int kUiFontGroupLabel = 12;
