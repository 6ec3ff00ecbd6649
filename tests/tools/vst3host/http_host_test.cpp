// An HTTP post in a product of the real deliverable, loaded by the test host: a starter
// fires the post as the product loads, and it reaches a loopback server of the test with
// the server and path its preset strings give.
#include "ProductBundle.h"

#include "tests/components/system/net/HttpTestServer.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

std::string WritePostBundle(const TempFolder& folder, const std::string& server)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* address = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 10));
    address->AdoptValues({server.c_str(), {server.c_str()}});
    auto* path = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    path->AdoptValues({"hosted", {"hosted"}});
    CInst* starter = product.Make(root, 340, 20, 30);
    CInst* post = product.Make(root, 605, 30, 30);
    root->AddLink(address, 0, post, 0);
    root->AddLink(path, 0, post, 1);
    root->AddLink(starter, 0, post, 4);
    return WriteNamedBundle(folder, "Poster", 0x3456789c, *root);
}

TEST(HttpHost, AProductPostsToTheServerItsPresetsName)
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    HttpTestServer server([](const std::string&) { return HttpTestServer::Ok("thanks"); });
    TempFolder folder;
    const std::string bundle = WritePostBundle(folder, "127.0.0.1:" + std::to_string(server.Port()));
    {
        Vst3Module module(bundle);
        Vst3Instance instance(module, 0);
    }
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests()[0].find("POST /hosted HTTP/1.1\r\n"), 0u);
}

#endif

} // namespace
