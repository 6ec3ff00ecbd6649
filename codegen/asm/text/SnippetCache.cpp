/*
 * Keeps one process-wide map from a key string to an assembled image, and builds the code snippets
 * that are fetched through it. A built-in snippet goes from its id to its text, and that text is
 * then its key, so the first request assembles it and later ones find it. The stream conversions
 * take a clone of such an image and place the variables in the clone, which leaves the shared
 * image as it was. The map and the list of replaced images are touched under one mutex; the
 * pointers handed out outlive the lock because no image is dropped before the cache itself.
 */
#include "codegen/asm/text/SnippetCache.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/text/AssembleCode.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Data-block fields of the frame and of the editor's probe.
constexpr int kSavedXmm6 = 4208;
// Like the slot before it a multiple of 16 (4224 = 264 * 16), as movaps demands, provided the data
// block itself starts on a 16-byte boundary.
constexpr int kSavedXmm7 = 4224;
// Holds the offset of the probed value in the data block, not the value.
constexpr int kProbeValueOffset = 4256;
constexpr int kProbeIsDouble = 4260;
constexpr int kProbeRingIndex = 4264;
// Minimum and maximum have 32 bytes each, 4272 to 4303 and 4304 to 4335, enough for four doubles;
// a float probe uses the first 16.
constexpr int kProbeMinimum = 4272;
constexpr int kProbeMaximum = 4304;
// The ring takes 256 entries from here on: 4096 bytes for floats, 8192 for doubles.
constexpr int kProbeRing = 4336;
// Serves as the modulo only because the entry count, 256, is a power of two.
constexpr int kProbeRingMask = 255;

struct Cache {
    std::mutex mutex;
    // An entry may hold null: its slot is made before the text is assembled, so an exception
    // thrown in between would leave it empty.
    std::map<std::string, std::unique_ptr<CCodeImage>> images;
    // Images a key held before it was assembled again: pointers handed out stay valid.
    std::vector<std::unique_ptr<CCodeImage>> replaced;
};

Cache& TheCache()
{
    // Made by the first call; the language runs this initialisation once even when several threads
    // arrive together.
    static Cache cache;
    return cache;
}

std::string Key(const CString& text)
{
    // The length is passed along so that a null character inside the text does not cut the key
    // short.
    return std::string(text.GetString(), size_t(text.GetLength()));
}

// Must run with the cache's mutex held. It takes no lock itself, as a std::mutex cannot be locked
// again by the thread that owns it.
const CCodeImage* AssembleLocked(Cache& cache, const CString& key, const CString& text)
{
    // The reference stays good while the map grows, since std::map does not move its entries.
    std::unique_ptr<CCodeImage>& slot = cache.images[Key(key)];
    if (slot)
        cache.replaced.push_back(std::move(slot));
    slot = AssembleCode(text, kAsmBuildTarget);
    return slot.get();
}

// The image cached under the text itself, assembled when absent.
const CCodeImage* FindOrAssemble(const CString& text)
{
    Cache& cache = TheCache();
    // Held over the lookup and the assembly together, so that two threads asking for the same new
    // text do not both assemble it.
    std::lock_guard lock(cache.mutex);
    const auto found = cache.images.find(Key(text));
    if (found != cache.images.end() && found->second)
        return found->second.get();
    return AssembleLocked(cache, text, text);
}

CString Format(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString FrameEntryText()
{
    CString text = "push rbp;mov rbp,rdx;";
    // In the Windows x64 convention xmm6 and xmm7 belong to the caller, so they are saved before
    // the framed code can use them.
    if (kAsmBuildTarget == 2)
        text += Format("movaps [rbp+%d],xmm6;", kSavedXmm6) + Format("movaps [rbp+%d],xmm7;", kSavedXmm7);
    return text;
}

CString FrameExitText()
{
    // Undoes the entry in reverse. The registers are read while rbp still points at the data
    // block, so "pop rbp" has to come last.
    CString text;
    if (kAsmBuildTarget == 2)
        text = Format("movaps xmm7,[rbp+%d];", kSavedXmm7) + Format("movaps xmm6,[rbp+%d];", kSavedXmm6);
    return text + "pop rbp;ret;";
}

// Takes the probed value, folds it into the lane minimum and maximum (or starts them
// anew while the ring index is negative), advances the ring index modulo 256 and stores
// the value in the ring; float values take 16 bytes, double values 32.
CString ValueProbeText()
{
    CString t;
    t += Format("cmp [rbp+%d],1;", kProbeIsDouble) + "je doubleprecission;";
    // In 64-bit code a write to eax clears the upper half of rax, so the 32-bit offset can be used
    // in [rbp+rax].
    t += Format("mov eax,[rbp+%d];", kProbeValueOffset) +
         "movaps xmm0,[rbp+rax];movaps xmm2,xmm0;movaps xmm4,xmm0;";
    // With a negative index the jump skips the old extremes, and the value itself, already copied
    // to xmm2 and xmm4, becomes both minimum and maximum.
    t += Format("mov eax,[rbp+%d];", kProbeRingIndex) + "cmp eax,0;jl bypassfirst1;";
    t += Format("minps xmm2,[rbp+%d];", kProbeMinimum) + Format("maxps xmm4,[rbp+%d];", kProbeMaximum) +
         "bypassfirst1:";
    t += Format("movaps [rbp+%d],xmm2;", kProbeMinimum) + Format("movaps [rbp+%d],xmm4;", kProbeMaximum);
    // The index is stored before the shift turns it into a byte offset: -1 becomes 0, 255 wraps to
    // 0, and entry 3 lies 3 * 16 = 48 bytes into the ring.
    t += CString("inc eax;") + Format("and eax,%d;", kProbeRingMask) +
         Format("mov [rbp+%d],eax;", kProbeRingIndex) + "shl eax,4;" +
         Format("movaps [rbp+rax+%d],xmm0;", kProbeRing);
    t += "jmp done;doubleprecission:";
    t += Format("mov eax,[rbp+%d];", kProbeValueOffset) +
         "movapd xmm0,[rbp+rax];movapd xmm1,[rbp+rax+16];movapd xmm2,xmm0;movapd xmm3,xmm1;movapd xmm4,xmm0;"
         "movapd xmm5,xmm1;";
    t += Format("mov eax,[rbp+%d];", kProbeRingIndex) + "cmp eax,0;jl bypassfirst2;";
    t += Format("minpd xmm2,[rbp+%d];", kProbeMinimum) + Format("minpd xmm3,[rbp+%d];", kProbeMinimum + 16) +
         Format("maxpd xmm4,[rbp+%d];", kProbeMaximum) + Format("maxpd xmm5,[rbp+%d];", kProbeMaximum + 16) +
         "bypassfirst2:";
    t += Format("movapd [rbp+%d],xmm2;", kProbeMinimum) +
         Format("movapd [rbp+%d],xmm3;", kProbeMinimum + 16) +
         Format("movapd [rbp+%d],xmm4;", kProbeMaximum) + Format("movapd [rbp+%d],xmm5;", kProbeMaximum + 16);
    // Entries are 32 bytes here, so entry 3 lies at 96 and its upper two lanes at 112.
    t += CString("inc eax;") + Format("and eax,%d;", kProbeRingMask) +
         Format("mov [rbp+%d],eax;", kProbeRingIndex) + "shl eax,5;" +
         Format("movapd [rbp+rax+%d],xmm0;", kProbeRing) +
         Format("movapd [rbp+rax+%d],xmm1;", kProbeRing + 16);
    t += "done:";
    return t;
}

// "io" is the value in the data block and "tmp" 32 bytes of scratch; an index after
// either counts 4-byte units.
const char* const kConversionTexts[] = {
    // 10..18: load (source kind, destination kind)
    "movaps xmm0,io;",
    "fld io[0];dfstp tmp[0];fld io[1];dfstp tmp[2];fld io[2];dfstp tmp[4];fld io[3];dfstp tmp[6];"
    "movapd xmm0,tmp[0];movapd xmm1,tmp[4];",
    "xorps xmm0,xmm0; cmpps xmm0,io,4;",
    "dfld io[0];fstp tmp[0];dfld io[2];fstp tmp[1];dfld io[4];fstp tmp[2];dfld io[6];fstp tmp[3];"
    "movaps xmm0,tmp[0];",
    "movapd xmm0,io[0];movapd xmm1,io[4];",
    "xorpd xmm0,xmm0; xorpd xmm1,xmm1;cmppd xmm0,io[0],4; cmppd xmm1,io[4],4;shufps xmm0,xmm1,136;",
    "fld1;fst tmp[0];fst tmp[1];fst tmp[2];fstp tmp[3];xorps xmm0,xmm0;cmpps xmm0,io,4;andps xmm0,tmp;",
    // Boolean to double: each mask doubled to 64 bits selects 1.0 or 0.0.
    "fld1;dfst tmp[0];dfstp tmp[2];movaps xmm1,io;movaps xmm0,xmm1;unpcklps xmm0,xmm0;unpckhps xmm1,xmm1;"
    "andpd xmm0,tmp[0];andpd xmm1,tmp[0];",
    "movaps xmm0,io;",
    // 20..28: add (numbers are summed, booleans or-ed)
    "addps xmm0,io;",
    "fld io[0];dfstp tmp[0];fld io[1];dfstp tmp[2];fld io[2];dfstp tmp[4];fld io[3];dfstp tmp[6];"
    "addpd xmm0,tmp[0];addpd xmm1,tmp[4];",
    "xorps xmm1,xmm1; cmpps xmm1,io,4;orps xmm0,xmm1;",
    "dfld io[0];fstp tmp[0];dfld io[2];fstp tmp[1];dfld io[4];fstp tmp[2];dfld io[6];fstp tmp[3];"
    "addps xmm0,tmp[0];",
    "addpd xmm0,io[0];addpd xmm1,io[4];",
    "xorpd xmm1,xmm1; xorpd xmm2,xmm2;cmppd xmm1,io[0],4; cmppd xmm2,io[4],4;shufps xmm1,xmm2,136;"
    "orps xmm0,xmm1;",
    "fld1;fst tmp[0];fst tmp[1];fst tmp[2];fstp tmp[3];xorps xmm1,xmm1;cmpps xmm1,io,4;andps xmm1,tmp;"
    "addps xmm0,xmm1;",
    // Boolean to double: 1.0 added where a lane is true, through xmm2 and xmm3.
    "fld1;dfst tmp[0];dfstp tmp[2];movaps xmm3,io;movaps xmm2,xmm3;unpcklps xmm2,xmm2;unpckhps xmm3,xmm3;"
    "andpd xmm2,tmp[0];andpd xmm3,tmp[0];addpd xmm0,xmm2;addpd xmm1,xmm3;",
    "orps xmm0,io;",
    // 30..32: store
    "movaps io,xmm0;",
    "movapd io[0],xmm0;movapd io[4],xmm1;",
    "movaps io,xmm0;",
};

std::unique_ptr<CCodeImage> ConversionCode(int base, int from, int to, int ioOffset, int tmpOffset)
{
    // Kinds run from 0 to 2, so the id stays within the nine texts of its base: loading a double
    // as float is 10 + 3 * 1 + 0 = 13.
    std::unique_ptr<CCodeImage> image = CloneBuiltInCodeSnippet(base + 3 * from + to);
    image->SetVariableAddress("io", ioOffset);
    if (from == to)
        return image;
    // The test looks at the kinds alone, whether or not the text mentions "tmp". The clone is
    // freed when this throws.
    if (tmpOffset < 0)
        throw "Unexpected stream type difference";
    image->SetVariableAddress("tmp", tmpOffset);
    return image;
}

} // namespace

const CCodeImage* FindCachedCodeImage(const CString& key)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    const auto found = cache.images.find(Key(key));
    return found == cache.images.end() ? nullptr : found->second.get();
}

std::unique_ptr<CCodeImage> CloneCachedCodeImage(const CString& key)
{
    // Cloning after the lock is released works because a cached image is neither destroyed nor
    // patched.
    const CCodeImage* image = FindCachedCodeImage(key);
    return image ? image->Clone() : nullptr;
}

const CCodeImage* AssembleIntoCache(const CString& key, const CString& text)
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return AssembleLocked(cache, key, text);
}

int CopyCodeSectionByText(const CString& text, BYTE* buffer, int section)
{
    // No null test is needed: a text that fails to assemble still yields an image, an empty one.
    return FindOrAssemble(text)->CopySection(buffer, section);
}

CString GetBuiltInSnippetText(int id)
{
    switch (id) {
    case asFrameEntry: return FrameEntryText();
    case asFrameExit: return FrameExitText();
    case asValueProbe: return ValueProbeText();
    default: break;
    }
    for (const int base : {asLoadBase, asAddBase}) {
        // Nine texts per base, so ids 19 and 29 match nothing. Id 23 gives (20 - 10) / 10 * 9 + 3
        // = 12, the text that adds a double to a float.
        if (id >= base && id < base + 9)
            return kConversionTexts[(base - asLoadBase) / 10 * 9 + id - base];
    }
    // The three store texts follow the 18 load and add texts.
    if (id >= asStoreBase && id < asStoreBase + 3)
        return kConversionTexts[18 + id - asStoreBase];
    return CString();
}

const CCodeImage* GetBuiltInCodeSnippet(int id)
{
    const CString text = GetBuiltInSnippetText(id);
    // An id without a text stops here, so it neither reaches the assembler nor leaves an entry in
    // the map.
    return text.IsEmpty() ? nullptr : FindOrAssemble(text);
}

std::unique_ptr<CCodeImage> CloneBuiltInCodeSnippet(int id)
{
    const CCodeImage* image = GetBuiltInCodeSnippet(id);
    return image ? image->Clone() : nullptr;
}

int CopyBuiltInSnippetSection(int id, BYTE* buffer, int section)
{
    const CCodeImage* image = GetBuiltInCodeSnippet(id);
    return image ? image->CopySection(buffer, section) : 0;
}

int GetStreamValueKind(int connectorType)
{
    switch (connectorType) {
    case ctStreamDouble:
    case ctPolyDouble:
    case ctMonoDouble:
    case ctMono4Double: return svkDouble;
    case ctPolyBoolean:
    case ctMonoBoolean:
    case ctStreamBoolean: return svkBoolean;
    default: return svkFloat;
    }
}

std::unique_ptr<CCodeImage> GetStreamLoadCode(int sourceType, int destinationType, int ioOffset,
                                              int tmpOffset)
{
    return ConversionCode(asLoadBase, GetStreamValueKind(sourceType), GetStreamValueKind(destinationType),
                          ioOffset, tmpOffset);
}

std::unique_ptr<CCodeImage> GetStreamAddCode(int sourceType, int destinationType, int ioOffset, int tmpOffset)
{
    return ConversionCode(asAddBase, GetStreamValueKind(sourceType), GetStreamValueKind(destinationType),
                          ioOffset, tmpOffset);
}

std::unique_ptr<CCodeImage> GetStreamStoreCode(int destinationType, int ioOffset)
{
    // Every kind has a store text, so the clone is used without a null test.
    std::unique_ptr<CCodeImage> image =
        CloneBuiltInCodeSnippet(asStoreBase + GetStreamValueKind(destinationType));
    image->SetVariableAddress("io", ioOffset);
    return image;
}
