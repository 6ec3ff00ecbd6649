#pragma once
// The small conversions every native part of our Ruby API shares. None raises: a value of
// the wrong kind gives the neutral result (0, empty, false). Interpreter thread only.
#include <ruby.h>

#include <string>
#include <vector>

// nil, false and the undefined value count as absent.
bool RubyIsAbsent(VALUE value);
// Absent: empty; a String: its bytes; else value.to_s under protection (empty when it raises).
std::string RubyToText(VALUE value);
// RubyToText upper- or lower-cased (ASCII letters only), for keyword texts.
std::string RubyToUpperText(VALUE value);
std::string RubyToLowerText(VALUE value);
// Absent: 0; a Float or an Integer: its value; else 0.
double RubyToDouble(VALUE value);
float RubyToScaledFloat(VALUE value, float scale);
// Absent: 0; an immediate Integer: its low 32 bits; a Float: truncated; else 0 (large
// Integers included).
int RubyToInt(VALUE value);

struct RubyPoint {
    float x = 0, y = 0;
};
struct RubyRect {
    float x = 0, y = 0, width = 0, height = 0;
};
// An Array of at least 2 elements: x and y scaled, each clamped to -1e8..1e8 (NaN: -1e8).
bool RubyToPoint(VALUE value, float scale, RubyPoint& point);
// An Array of at least 4 elements: the four scaled, not clamped.
bool RubyToRect(VALUE value, float scale, RubyRect& rect);
// A non-empty Array whose first element is an Array: the elements that convert as points.
std::vector<RubyPoint> RubyToPointList(VALUE value, float scale);
// An Array: the elements that convert as points, in order; empty for anything else.
std::vector<RubyPoint> RubyArrayToPoints(VALUE value, float scale);
// An Array: one int per element (Float truncated, Integer, String's leading digits, true
// 1, anything else 0) appended to the list; false for anything else.
bool RubyArrayToIntList(VALUE value, std::vector<int>& list);
// The value's class name is exactly the name (a subclass does not match).
bool RubyIsClass(VALUE value, const char* className);
// Evaluates the code at top level behind the Windows-1252 encoding line, protected; nil
// and state non-zero when it raised.
VALUE RubyEvalString(const std::string& code, int* state);
// value.to_s; meant to run under protection.
VALUE RubyToS(VALUE value);
