#pragma once
#include <string>

// Network and user queries. Each reads the machine's state at the call and keeps nothing.
namespace kestrum {

// One ICMP echo to a dotted IPv4 address, waiting at most timeout_ms for the reply.
bool Ping(const char* address, unsigned int timeout_ms);
// The host's official name; the bare host name when the name does not resolve.
std::string HostName();
// The machine's own IPv4 addresses in interface order, without the loopback ones.
std::string LocalIP();
std::string LocalIPs();
std::string NetUser();

}  // namespace kestrum
