#pragma once
// A parsed SVG drawing as the SVG component draws it: its size in pixels (96 per inch),
// and its shapes in document order, each with its visibility, fill and stroke paints
// (colours as 0xAARRGGBB), stroke width, fill rule and subpaths of cubic Bezier points
// (a start point, then three points per segment), already in image coordinates.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct SvgPoint {
    float x = 0;
    float y = 0;
};

struct SvgPaint {
    bool none = true;
    uint32_t argb = 0;
};

struct SvgShape {
    bool visible = true;
    SvgPaint fill;
    SvgPaint stroke;
    float strokeWidth = 1;
    bool evenOdd = false;
    std::vector<std::vector<SvgPoint>> subpaths;
};

struct SvgImage {
    float width = 0;
    float height = 0;
    std::vector<SvgShape> shapes;
};

// Limits on hostile drawings: points over all paths (a parse that reaches it fails).
inline constexpr size_t kMaxSvgPathPoints = 1000000;

// The drawing of an SVG text, read from memory with nothing fetched, no entities
// expanded and nothing printed; a bad attribute value is skipped. Nothing when the text
// is no SVG drawing or its width or height is not above 0. Throws nothing.
std::optional<SvgImage> ParseSvg(std::string_view text);
