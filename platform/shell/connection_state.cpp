/*
 * Answers the connection question from one of two sources: the probe, if one is set, or else the
 * system. The system answer comes from Qt's network information first. When that has no backend,
 * doesn't support reachability or reports it as unknown, the network interfaces decide.
 */
#include "platform/shell/connection_state.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

connection_probe& probe() {
    static connection_probe p;
    return p;
}

// Without the system's network information: an interface that is up, not the loopback, with an address
// that reaches beyond its own link.
bool interface_connected() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        // Up and running are both required: an interface can be enabled without a working link.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (!e.ip().isLoopback() && !e.ip().isLinkLocal())
                return true;
    }
    return false;
}

// Writes flags just before returning true and leaves them alone otherwise.
bool system_connected(quint32& flags) {
    QNetworkInformation* info = QNetworkInformation::instance();
    // The instance is null until a backend is loaded, so the first call loads one.
    if (!info && QNetworkInformation::loadDefaultBackend())
        info = QNetworkInformation::instance();
    if (info && info->supports(QNetworkInformation::Feature::Reachability) &&
        info->reachability() != QNetworkInformation::Reachability::Unknown) {
        // A known state short of Online, such as Site or Local, is final: the interfaces aren't
        // asked.
        if (info->reachability() != QNetworkInformation::Reachability::Online)
            return false;
        flags = info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                    ? internet_connection_modem
                    : internet_connection_lan;
        return true;
    }
    if (!interface_connected())
        return false;
    flags = internet_connection_lan;
    return true;
}

}  // namespace

quint32 internetgetconnectedstate(quint32& lpdwflags, quint32 /*dwreserved*/) {
    quint32 flags = 0;
    const bool connected = probe() ? probe()(flags) : system_connected(flags);
    lpdwflags = connected ? flags : 0;
    return connected ? 1 : 0;
}

void set_connection_probe(connection_probe p) {
    probe() = std::move(p);
}
