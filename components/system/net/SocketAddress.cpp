#include "components/system/net/SocketAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool SystemLookup(const char* name, uint32_t* address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo* at = found; at && !ok; at = at->ai_next) {
        if (at->ai_family == AF_INET && at->ai_addr) {
            *address = ntohl(reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr.s_addr);
            ok = true;
        }
    }
    freeaddrinfo(found);
    return ok;
}

std::atomic<HostLookupFunction>& Lookup()
{
    static std::atomic<HostLookupFunction> lookup{&SystemLookup};
    return lookup;
}

bool PutText(char* buffer, size_t size, const char* text)
{
    if (!buffer || size == 0) {
        errno = EINVAL;
        return false;
    }
    const size_t length = std::strlen(text);
    if (length >= size) {
        errno = ENOBUFS;
        return false;
    }
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool InterfaceAddress(uint32_t* address)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool ok = false;
    for (ifaddrs* at = list; at && !ok; at = at->ifa_next) {
        if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(at->ifa_flags & IFF_UP) || (at->ifa_flags & IFF_LOOPBACK))
            continue;
        *address = ntohl(reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr.s_addr);
        ok = true;
    }
    freeifaddrs(list);
    return ok;
}

} // namespace

HostLookupFunction ReplaceHostLookup(HostLookupFunction lookup)
{
    return Lookup().exchange(lookup ? lookup : &SystemLookup);
}

bool LookUpAddress(const char* text, uint32_t* address)
{
    char name[HOST_NAME_MAX + 1] = {};
    if (!text) {
        if (gethostname(name, sizeof name - 1) != 0)
            return false;
        text = name;
    }
    in_addr dotted{};
    if (inet_pton(AF_INET, text, &dotted) == 1) {
        *address = ntohl(dotted.s_addr);
        return true;
    }
    return Lookup().load()(text, address);
}

uint16_t PortOfText(const char* text)
{
    if (!text || !*text)
        return 0;
    if (std::isdigit(static_cast<unsigned char>(*text))) {
        const long number = std::strtol(text, nullptr, 10);
        return number > 0 && number <= 65535 ? uint16_t(number) : 0;
    }
    servent entry{};
    servent* found = nullptr;
    char scratch[1024];
    if (getservbyname_r(text, nullptr, &entry, scratch, sizeof scratch, &found) != 0 || !found)
        return 0;
    return ntohs(uint16_t(found->s_port));
}

bool MakeAddress(sockaddr_in* out, const char* address, const char* port)
{
    *out = sockaddr_in{};
    out->sin_family = AF_INET;
    const uint16_t number = PortOfText(port);
    uint32_t host = 0;
    if (address && !LookUpAddress(address, &host))
        return false;
    out->sin_port = htons(number);
    out->sin_addr.s_addr = htonl(host);
    return number != 0 || host != 0;
}

bool LocalAddressText(char* buffer, size_t size)
{
    if (!buffer || size == 0) {
        errno = EINVAL;
        return false;
    }
    uint32_t address = 0;
    if (!InterfaceAddress(&address) && !LookUpAddress(nullptr, &address))
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                  (address >> 8) & 255, address & 255);
    return PutText(buffer, size, text);
}

bool LocalHostName(char* buffer, size_t size)
{
    if (!buffer || size == 0) {
        errno = EINVAL;
        return false;
    }
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    bool ok = false;
    if (Lookup().load() == &SystemLookup && getaddrinfo(name, nullptr, &hints, &found) == 0 &&
        found && found->ai_canonname)
        ok = PutText(buffer, size, found->ai_canonname);
    else
        ok = PutText(buffer, size, name);
    if (found)
        freeaddrinfo(found);
    return ok;
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_family == b.sin_family && a.sin_port == b.sin_port &&
           a.sin_addr.s_addr == b.sin_addr.s_addr;
}
