#pragma once
// Whether the computer is connected to the Internet, as the system's network information reports it.
#include <QtGlobal>
#include <functional>

inline constexpr quint32 internet_connection_modem = 1;
inline constexpr quint32 internet_connection_lan = 2;

// Non-zero when connected; lpdwflags tells how (modem for a mobile network, else LAN), 0 when not.
quint32 internetgetconnectedstate(quint32& lpdwflags, quint32 dwreserved);

// Tests: answers in place of the system (true and the flags when connected); an empty probe asks the
// system again.
using connection_probe = std::function<bool(quint32& flags)>;
void set_connection_probe(connection_probe probe);
