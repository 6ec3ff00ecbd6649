// Random text to the assembler and random bytes to the image loader. Whatever comes in,
// nothing crashes, every image is usable afterwards (patching, cloning, dumping), and an
// image that assembled stores and loads back unchanged.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/WaveTables.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/DebugLog.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

std::vector<BYTE> Save(const CCodeImage& image)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        image.Save(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

bool Load(CCodeImage& image, std::vector<BYTE> bytes, int version)
{
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        image.Load(ar, version);
        return true;
    } catch (const CException&) {
    } catch (const std::runtime_error&) {
    }
    return false;
}

void Exercise(CCodeImage& image)
{
    for (int i = 0; i < image.GetVariableCount(); ++i)
        image.SetVariableAddress(image.GetVariable(i)->GetName(), 4096 + 16 * i);
    for (const CCodeImage::Relocation& r : image.GetRelocations())
        image.BindExternal(r.name, 0x123456789ull);
    image.Clone()->Dump();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetNoWaveTableFiles(true);
    SetDebugLogHook([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const int target = in.ConsumeBool() ? 2 : 1;
        const std::string text = in.ConsumeRemainingBytesAsString();
        auto image = AssembleCode(CString(text.data(), int(text.size())), target);
        if (!image->IsFailed()) {
            const std::vector<BYTE> bytes = Save(*image);
            CCodeImage loaded;
            if (!Load(loaded, bytes, kCodeImageFileVersion) || Save(loaded) != bytes)
                abort();
        }
        Exercise(*image);
    } else {
        const int version = in.ConsumeIntegralInRange(30, kCodeImageFileVersion);
        const std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
        CCodeImage image;
        Load(image, std::vector<BYTE>(bytes.begin(), bytes.end()), version);
        Exercise(image);
    }
    return 0;
}
