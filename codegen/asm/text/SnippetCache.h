#pragma once
// The process-wide cache of assembled code: every text that many components share (a
// component class's code, the engine's frame entry and exit, the editor's value probe,
// the pieces that load, add and store stream values) is assembled once per process and
// kept until the process ends. Users take a clone to place its variables and copy its
// code. Images in the cache belong to it and are never patched.
//
// Assembling takes a while; a hit is a map lookup. The cache is meant for the compile
// path, under the engine lock; it keeps its own lock as well so that no two threads
// ever change the map at once.
#include "codegen/asm/image/CCodeImage.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <memory>

// The built-in snippets, by id.
enum AsmSnippetId : int {
    asFrameEntry = 0, // data block from rdx into rbp; xmm6 and xmm7 saved in it (x86-64)
    asFrameExit = 1,  // xmm7 and xmm6 restored, rbp restored, return
    asValueProbe = 2, // the editor's probe of one value: minimum, maximum and a ring
    asLoadBase = 10,  // 10 + 3 * source kind + destination kind: value into xmm0 (xmm1)
    asAddBase = 20,   // 20 + 3 * source kind + destination kind: value added to xmm0 (xmm1)
    asStoreBase = 30, // 30 + kind: xmm0 (xmm1) stored into the value
};

// Stream value kinds: how a value lies in the data block and in xmm0/xmm1.
enum AsmStreamValueKind : int {
    svkFloat = 0,   // four floats, 16 bytes, in xmm0
    svkDouble = 1,  // four doubles, 32 bytes, lanes 0 and 1 in xmm0, 2 and 3 in xmm1
    svkBoolean = 2, // four 32-bit masks, 16 bytes, in xmm0
};

// The image cached under `key`, or null. Owned by the cache.
const CCodeImage* FindCachedCodeImage(const CString& key);
// A clone of it, owned by the caller, or null.
std::unique_ptr<CCodeImage> CloneCachedCodeImage(const CString& key);
// Assembles `text` for the build's target and keeps the image under `key`, replacing an
// image the key held (callers look the key up first). A text that does not assemble is
// kept as the empty, failed image the assembler returns.
const CCodeImage* AssembleIntoCache(const CString& key, const CString& text);
// Copies `section` of the image of `text` (cached under the text itself, assembled on
// first use) into `buffer`, which has room for it; the byte count.
int CopyCodeSectionByText(const CString& text, BYTE* buffer, int section);

// The assembler text of a built-in snippet; empty for an id without one.
CString GetBuiltInSnippetText(int id);
// The image of a built-in snippet (cached under its text), or null for an id without one.
const CCodeImage* GetBuiltInCodeSnippet(int id);
std::unique_ptr<CCodeImage> CloneBuiltInCodeSnippet(int id);
// Copies a section of a built-in snippet; 0 for an id without one.
int CopyBuiltInSnippetSection(int id, BYTE* buffer, int section);

// The kind of a connector type's values: double for the double stream types, boolean
// for the boolean stream types, float for every other.
int GetStreamValueKind(int connectorType);

// Clones of the conversion snippets with "io" placed at `ioOffset` and, when the kinds
// differ, the 32-byte scratch "tmp" at `tmpOffset` (16-byte aligned data-block offsets).
// Kinds that differ without scratch (a negative tmpOffset) throw the text "Unexpected
// stream type difference" (a const char*, as the compile path expects).
std::unique_ptr<CCodeImage> GetStreamLoadCode(int sourceType, int destinationType, int ioOffset,
                                              int tmpOffset);
std::unique_ptr<CCodeImage> GetStreamAddCode(int sourceType, int destinationType, int ioOffset,
                                             int tmpOffset);
std::unique_ptr<CCodeImage> GetStreamStoreCode(int destinationType, int ioOffset);
