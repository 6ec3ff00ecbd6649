// Address texts of any bytes: the parse gives one open form, and its texts are pieces of
// the address, so nothing is made up or read past its end.
#include "components/hardware/phidgets/PhidgetAddress.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PhidgetAddress address = ParsePhidgetAddress(CString(text.c_str()));
    const std::string server(address.server.GetString(), size_t(address.server.GetLength()));
    const std::string password(address.password.GetString(), size_t(address.password.GetLength()));
    if (text.find(server) == std::string::npos || text.find(password) == std::string::npos)
        std::abort();
    if (address.kind == PhidgetAddress::local && (!server.empty() || !password.empty()))
        std::abort();
    if (address.kind != PhidgetAddress::remoteAddress && address.port != 0)
        std::abort();
    return 0;
}
