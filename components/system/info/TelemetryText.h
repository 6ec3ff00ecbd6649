#pragma once
// The text of one telemetry record: a Ruby hash literal that a Ruby component evaluates,
// "{\r\n" then "\"Name\"=>value" per variable, separated by ",\r\n", then "\r\n}\r\n".
// Names and text values are written as Ruby writes a Windows-1252 string with
// String#inspect, so no byte of the record can become Ruby code; numbers are written in
// the C locale (floats with two decimals; not-a-number and the infinities as Ruby's
// Float constants). A header that does not fit its record (a size above 1 MiB, a
// variable outside the record, an unknown type) gives "No header or data".
#include "components/system/info/TelemetrySdk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kMaxTelemetryRecord = 1 << 20;
constexpr int32_t kMaxTelemetryVariables = 1 << 16;

// What String#inspect writes for a Windows-1252 string, quotes included.
void AppendRubyInspect(std::string& out, std::string_view bytes);

// None when the header is unfit for a record.
std::optional<std::vector<TelemetryVariable>> ReadTelemetryVariables(ITelemetrySdk& sdk, const TelemetryHeader& header);
std::string FormatTelemetryRecord(const std::vector<TelemetryVariable>& variables, std::span<const uint8_t> record);
// The whole step: the header's variables from the kit, then the record's text.
std::string TelemetryRecordText(ITelemetrySdk& sdk, std::span<const uint8_t> record);

inline constexpr std::string_view kNoTelemetry = "No header or data";
