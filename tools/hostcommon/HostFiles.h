#pragma once
// Whole-file reads and writes of the host; a failure is a HostError naming the file.
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes a temporary file beside path, then renames it over path: a reader never sees half
// a file, and a failure leaves path as it was (and no temporary file).
void WriteFileBytesAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
