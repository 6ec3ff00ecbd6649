// String components in a product of the real deliverable, driven by the test host: a
// stored string array joined into hexadecimal digits and turned back into text names a
// preset float, so the host shows the text the chain computes as the parameter's name.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

// The body of a string array holding the digit pairs of "Level", over two elements.
void FillStrings(CInst* array)
{
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store);
        ar << INT(2) << CString("4C6576") << CString("656C");
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    array->LoadBin(ar, 157);
}

// string array -> concatenation -> hexadecimal to text -> the name of preset float.
std::string WriteStringBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* array = product.Make(root, 338, 10, 30);
    CInst* joined = product.Make(root, 441, 15, 30);
    CInst* text = product.Make(root, 593, 20, 30);
    root->AddLink(array, 0, joined, 0);
    root->AddLink(joined, 0, text, 0);
    CInst* manager = product.Make(root, 190, 10, 10);
    CInst* level = product.Make(root, 189, 30, 20);
    root->AddLink(text, 0, level, 2);
    root->AddLink(manager, 0, level, 0);
    FillStrings(array);
    return WriteNamedBundle(folder, "Strings", 0x3456789c, *root);
}

TEST(HostStringComponents, AStoredStringArrayNamesAParameter)
{
    TempFolder folder;
    const std::string bundle = WriteStringBundle(folder);
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01"}), out);
    EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Level\""));
}

#endif

} // namespace
