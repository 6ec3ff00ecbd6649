// The frame library component in a product of the real deliverable, driven by the test
// host: the left input through a frame bridge into the component, whose stored library
// doubles each frame, played again as a stream to the left output: the host hears its
// input doubled one block late there, and unchanged on the right. The external library
// component's Value row does the same in the frame library component's place.
#include "ProductBundle.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstExternalDll.h"
#include "components/system/dll/CInstFrameDll.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FRAME_SCALE_LIBRARY)

using namespace host_test;
using namespace vst3;

// The component's stored part as a schematic of that file version holds it.
template <class Write> void LoadStored(CInst* component, int16_t version, Write write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    component->LoadBin(ar, version);
}

// The left input through a frame bridge into what `make` puts between it and the stream
// bridge to the left output; the right input straight to the right output.
template <class Make> std::string WriteFramedBundle(const TempFolder& folder, const char* name, int id, Make make)
{
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* toFrame = product.Make(root, 1034, 10, 10);
    CInst* toMono = product.Make(root, 1033, 30, 10);
    Connect(root, product.in[0], 0, toFrame, 0);
    make(product, toFrame, toMono);
    Connect(root, toMono, 0, product.out[0], 0);
    Connect(root, product.in[1], 0, product.out[1], 0);
    const std::string bundle = WriteNamedBundle(folder, name, id, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
}

// The frame library component with its path, the function's name and one parameter, 2.
std::string WriteFrameDllBundle(const TempFolder& folder, const char* function)
{
    return WriteFramedBundle(folder, "FrameLibrary", 0x345678c1, [&](StereoProduct& product, CInst* in, CInst* out) {
        CInst* frameDll = product.Make(product.root, CInstFrameDll::kTypeId, 20, 10);
        LoadStored(frameDll, 0, [&](CArchive& ar) {
            ar << ::CString(CORVANE_FRAME_SCALE_LIBRARY) << ::CString(function) << INT(1) << std::bit_cast<UINT>(2.0f);
        });
        Connect(product.root, in, 0, frameDll, 0);
        Connect(product.root, frameDll, 0, out, 0);
    });
}

// The process's one interpreter serves one product only, so each case is a test of its own.
TEST(HostFrameDll, AStoredLibraryProcessesEachFrame)
{
    TempFolder folder;
    ExpectLeftFramedOneBlockLate(folder, WriteFrameDllBundle(folder, "Scale"), 2.0f);
}

TEST(HostFrameDll, AMissingFunctionPassesEachFrameUnchanged)
{
    TempFolder folder;
    ExpectLeftFramedOneBlockLate(folder, WriteFrameDllBundle(folder, "Missing"), 1.0f);
}

#if defined(CORVANE_ROWS_LIBRARY)

// The external library component with one Value row whose stored function doubles its
// samples: each frame reaches the row and then input 5, whose value calls the function
// and sends the row's Frame on.
std::string WriteValueRowBundle(const TempFolder& folder)
{
    return WriteFramedBundle(folder, "ValueRow", 0x345678c2, [](StereoProduct& product, CInst* in, CInst* out) {
        CInst* dll = product.Make(product.root, 1070, 20, 10);
        LoadStored(dll, 170, [](CArchive& ar) {
            ar << ::CString(CORVANE_ROWS_LIBRARY) << ::CString("DoubleFrames") << INT(1) << SHORT(ctValue)
               << ::CString("frame") << BYTE(0);
        });
        constexpr int kRow = CInstExternalDll::kFirstRow;
        Connect(product.root, in, 0, dll, kRow);
        Connect(product.root, in, 0, dll, 5);
        Connect(product.root, dll, kRow, out, 0);
    });
}

TEST(HostFrameDll, AnExternalLibraryValueRowProcessesEachFrame)
{
    TempFolder folder;
    ExpectLeftFramedOneBlockLate(folder, WriteValueRowBundle(folder), 2.0f);
}

#endif
#endif

} // namespace
