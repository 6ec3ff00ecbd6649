#pragma once
// The process-wide wave tables that compiled code reads: a sine table (two periods of
// 65536 entries) and band-limited sawtooth and triangle tables (1024 rows, row r the
// waveform of its harmonics up to r, 2048 samples a row), each in single and double
// precision. A table is built the first time it is asked for, on whichever thread asks,
// and never moves or goes away afterwards; concurrent first requests wait for the one
// build. Sawtooth and triangle tables are kept in cache files that later processes read
// instead of computing.
#include "platform/mfc/CString.h"

constexpr int kSineTableLength = 131072;
constexpr int kSinePeriod = 65536;
constexpr int kWaveTableRows = 1024;
constexpr int kWaveTableRowLength = 2048;
constexpr int kWaveTableLength = kWaveTableRows * kWaveTableRowLength;
// The process's sawtooth and triangle tables hold one entry more after the last row, a
// copy of the first row's first entry; and every row begins with the same bits. So the
// entry after any row's last entry, whether the next row's first or that guard entry,
// equals the row's own first entry, and a read of an entry together with the next one
// finds the wrapped pair there.
constexpr int kWaveTableGuardEntries = 1;

enum class WaveShape { Saw, Triangle };

const float* GetSineTableFloat();
const double* GetSineTableDouble();
const float* GetSawTableFloat();
const double* GetSawTableDouble();
const float* GetTriangleTableFloat();
const double* GetTriangleTableDouble();

// The table a name in code denotes ("sine", "dsine", "cosine", "dcosine", "sawtooth",
// "dsawtooth", "triangle", "dtriangle"; case-sensitive), built when needed; null for any
// other name. The cosine views start a quarter period into the sine tables.
const void* GetWaveTableAddress(const CString& name);
// The name of a table id of older files: 1 "sine", 2 "sawtooth", 3 "triangle", else "".
CString GetWaveTableName(int id);

// While set, sawtooth and triangle tables are always computed and no cache file is read
// or written. The schematic load sets it from a byte of the schematic.
void SetNoWaveTableFiles(bool off);
bool GetNoWaveTableFiles();

// The folder of the cache files: the one set here, or by default the product cache folder
// ($XDG_CACHE_HOME/Corvane, else $HOME/.cache/Corvane); empty when neither is known.
void SetWaveTableCacheFolder(const CString& folder);
CString GetWaveTableCacheFolder();
// "<folder>/wq_1024x2048_f_saw.dat" and its three siblings; empty without a folder.
CString GetWaveTableCachePath(WaveShape shape, bool isDouble);

// Fill `table` (kWaveTableLength values): from the cache file at `path` when the no-cache
// flag is clear, the file has exactly the table's size and all its rows begin with the
// same bits (as a computed table's do), otherwise by computing it and,
// when the flag is clear and a path is given, writing the file anew (through a temporary
// file and a rename, so that no reader ever sees half a table).
void BuildSawTableFloat(float* table, const CString& path);
void BuildSawTableDouble(double* table, const CString& path);
void BuildTriangleTableFloat(float* table, const CString& path);
void BuildTriangleTableDouble(double* table, const CString& path);
