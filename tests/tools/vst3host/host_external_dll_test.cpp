// A user library in a product of the real deliverable, driven by the test host: the
// export adds the library file to the product, and the plug-in calls it from memory even
// once the file is gone. The library echoes a String row, whose output names a
// parameter, so the host shows what came back from the call.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ProductBundle.h"
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstExternalDll.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;
using ::testing::Not;

enum : int {
    kPresetFloat = 189,
    kPresetManager = 190,
    kPresetString = 536,
    kAfterLoad = 258,
    kExternalDll = 1070,
};

// The component's stored body: the path, the function, a String row and the other rows.
void LoadLibraryBody(CInst* dll, const std::string& path, const char* function = "RecordRows",
                     const std::vector<int>& otherRows = {})
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(path.c_str()) << CString(function) << INT(1 + otherRows.size()) << SHORT(ctString)
           << CString("echo");
        for (int type : otherRows)
            ar << SHORT(type) << CString("row");
        ar << BYTE(0);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    dll->LoadBin(ar, 170);
}

// A stereo pass-through whose one parameter is named by the library's answer in its String
// row (by default an echo of the row's text), called once the schematic has loaded; the
// library is a copy in the folder.
class LibraryProduct {
public:
    explicit LibraryProduct(const TempFolder& folder, const char* function = "RecordRows",
                            const std::vector<int>& otherRows = {}, const char* text = kEcho)
        : library(folder / "user-rows.so")
    {
        fs::copy_file(CORVANE_ROWS_LIBRARY, library);
        CInstCustom* root = product.root;
        for (int c = 0; c < 2; ++c)
            root->AddLink(product.in[c], 0, product.out[c], 0);
        CInst* manager = product.Make(root, kPresetManager, 10, 10);
        CInst* afterLoad = product.Make(root, kAfterLoad, 5, 40);
        CInst* dll = product.Make(root, kExternalDll, 15, 30);
        LoadLibraryBody(dll, library.string(), function, otherRows);
        this->dll = dll;
        auto* rowText = static_cast<CInstPresetString*>(product.Make(root, kPresetString, 5, 30));
        rowText->AdoptValues({text, {text}});
        root->AddLink(rowText, 0, dll, CInstExternalDll::kFirstRow);
        root->AddLink(afterLoad, 0, dll, 4);
        CInst* parameter = product.Make(root, kPresetFloat, 30, 20);
        root->AddLink(dll, CInstExternalDll::kFirstRow, parameter, 2);
        root->AddLink(manager, 0, parameter, 0);
    }
    CInstCustom& Root() { return *product.root; }

    static constexpr const char* kEcho = "back from the library";
    fs::path library;
    CInst* dll = nullptr;
    StereoProduct product;
};

std::string HostReport(const TempFolder& folder, const std::string& bundle)
{
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01"}), out);
    return out.str();
}

TEST(HostExternalDll, TheProductCallsItsLibraryFromMemoryOnceTheFileIsGone)
{
    TempFolder folder;
    LibraryProduct product(folder);
    product.Root().ArrangeConnectors();
    const std::string bundle =
        WriteProductBundle(folder, "Library", product.Root(), ProductSettings("Library", 0x3456e5b1), true);
    fs::remove(product.library);
    EXPECT_THAT(HostReport(folder, bundle), HasSubstr("\"" + std::string(LibraryProduct::kEcho) + "\""));
}

TEST(HostExternalDll, WithoutTheLibraryTheRowStaysEmpty)
{
    TempFolder folder;
    LibraryProduct product(folder);
    const std::string bundle = WriteNamedBundle(folder, "NoLibrary", 0x3456e5b2, product.Root());
    fs::remove(product.library);
    EXPECT_THAT(HostReport(folder, bundle), Not(HasSubstr(LibraryProduct::kEcho)));
}

// The library the product carries is built for the product's own processor and is called
// from memory with slots of the pointer's width: its description of a Float row of 0.25
// names the parameter.
TEST(HostExternalDll, TheProductsLibraryReadsAFloatRowInTheFirstBytesOfAPointerWideSlot)
{
    TempFolder folder;
    LibraryProduct product(folder, "DescribeSlots", {ctFloat}, "sf");
    auto* value = static_cast<CInstPresetFloat*>(product.product.Make(product.product.root, kPresetFloat, 5, 40));
    value->AdoptValues({0.25f, {0.25f}});
    product.Root().AddLink(value, 0, product.dll, CInstExternalDll::kFirstRow + 1);
    product.Root().ArrangeConnectors();
    const std::string bundle =
        WriteProductBundle(folder, "Slots", product.Root(), ProductSettings("Slots", 0x3456e5b4), true);
    fs::remove(product.library);
    EXPECT_THAT(HostReport(folder, bundle), HasSubstr("\"slot " + std::to_string(sizeof(void*)) + "\nf 3e800000\n\""));
}

// A component whose library does not load is named in one message; the product is built
// without it, and the library of the other component is still added.
TEST(HostExternalDll, TheExportNamesTheLibrariesItCannotAdd)
{
    TempFolder folder;
    LibraryProduct product(folder);
    const fs::path broken = folder / "broken.so";
    std::ofstream(broken) << "not a library";
    CInst* other = product.product.Make(product.product.root, kExternalDll, 15, 50);
    LoadLibraryBody(other, broken.string());
    std::vector<std::string> messages;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    product.Root().ArrangeConnectors();
    const std::string bundle =
        WriteProductBundle(folder, "Partly", product.Root(), ProductSettings("Partly", 0x3456e5b3), true);
    SetMessageBoxHandler(previous);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front(), HasSubstr("broken.so"));
    EXPECT_THAT(messages.front(), Not(HasSubstr("user-rows.so")));
    fs::remove(product.library);
    EXPECT_THAT(HostReport(folder, bundle), HasSubstr(LibraryProduct::kEcho));
}

#endif

} // namespace
