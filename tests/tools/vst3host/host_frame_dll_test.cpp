// The frame library component in a product of the real deliverable, driven by the test
// host: the left input through a frame bridge into the component, whose stored library
// doubles each frame, played again as a stream to the left output: the host hears its
// input doubled one block late there, and unchanged on the right. The external library
// component's Value row does the same in the frame library component's place.
#include "ProductBundle.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "components/system/CInstExternalDll.h"
#include "components/system/CInstFrameDll.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>

namespace {

#if defined(CORVANE_PLEXA3_LIBRARY) && defined(CORVANE_FRAME_SCALE_LIBRARY)

using namespace host_test;
using namespace vst3;

// The component's stored part as a schematic holds it: path, name, one parameter.
void StoreLibrary(CInst* component, const char* path, const char* name, float parameter)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << ::CString(path) << ::CString(name) << INT(1) << std::bit_cast<UINT>(parameter);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    component->LoadBin(ar, 0);
}

std::string WriteFrameDllBundle(const TempFolder& folder, const char* function)
{
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* toFrame = product.Make(root, 1034, 10, 10);
    CInst* frameDll = product.Make(root, CInstFrameDll::kTypeId, 20, 10);
    StoreLibrary(frameDll, CORVANE_FRAME_SCALE_LIBRARY, function, 2.0f);
    CInst* toMono = product.Make(root, 1033, 30, 10);
    Connect(root, product.in[0], 0, toFrame, 0);
    Connect(root, toFrame, 0, frameDll, 0);
    Connect(root, frameDll, 0, toMono, 0);
    Connect(root, toMono, 0, product.out[0], 0);
    Connect(root, product.in[1], 0, product.out[1], 0);
    const std::string bundle = WriteNamedBundle(folder, "FrameLibrary", 0x345678c1, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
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
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* toFrame = product.Make(root, 1034, 10, 10);
    CInst* dll = product.Make(root, 1070, 20, 10);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << ::CString(CORVANE_ROWS_LIBRARY) << ::CString("DoubleFrames") << INT(1) << SHORT(ctValue)
           << ::CString("frame") << BYTE(0);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    dll->LoadBin(ar, 170);
    CInst* toMono = product.Make(root, 1033, 30, 10);
    constexpr int kRow = CInstExternalDll::kFirstRow;
    Connect(root, product.in[0], 0, toFrame, 0);
    Connect(root, toFrame, 0, dll, kRow);
    Connect(root, toFrame, 0, dll, 5);
    Connect(root, dll, kRow, toMono, 0);
    Connect(root, toMono, 0, product.out[0], 0);
    Connect(root, product.in[1], 0, product.out[1], 0);
    const std::string bundle = WriteNamedBundle(folder, "ValueRow", 0x345678c2, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
}

TEST(HostFrameDll, AnExternalLibraryValueRowProcessesEachFrame)
{
    TempFolder folder;
    ExpectLeftFramedOneBlockLate(folder, WriteValueRowBundle(folder), 2.0f);
}

#endif
#endif

} // namespace
