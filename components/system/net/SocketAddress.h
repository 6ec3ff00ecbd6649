#pragma once
// IPv4 addresses for the network components: texts to socket addresses, the host lookup
// the tests replace, and the local host's name and address.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

// Looks a host name up; answers its first IPv4 address in host byte order, or false.
using HostLookupFunction = bool (*)(const char* name, uint32_t* address);

// Every host name lookup of the network components goes through this one function, so
// tests can answer names without asking a name server. Answers the previous function.
HostLookupFunction ReplaceHostLookup(HostLookupFunction lookup);

// A dotted text gives its address, "255.255.255.255" the broadcast address, any other
// text the lookup's first IPv4 address, null the local host name's. Host byte order. An
// unknown name fails (it never stands for the broadcast address).
bool LookUpAddress(const char* text, uint32_t* address);

// A text that begins with a digit is the number (0 above 65535); any other the port of
// the service of that name (0 when unknown).
uint16_t PortOfText(const char* text);

// Zeroes the address, then fills family, port and (with a text) the looked-up address.
// Fails when a given address cannot be looked up, or when address and port are both 0.
bool MakeAddress(sockaddr_in* out, const char* address, const char* port);

// The first IPv4 address of an interface that is up and not loopback, else the host
// name's, as "%u.%u.%u.%u". errno EINVAL for no buffer, ENOBUFS when it does not fit.
bool LocalAddressText(char* buffer, size_t size);
// The host's canonical name, else its plain name (always the plain name while a test's
// lookup is in place, so no name server is asked); the same failures.
bool LocalHostName(char* buffer, size_t size);

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b);
