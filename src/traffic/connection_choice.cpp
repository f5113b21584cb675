/*
 * Sorts an interface type into a kind and gives that kind its wording, in two separate steps so
 * that callers can keep the kind alone.
 */
#include "traffic/connection_choice.h"

#include "traffic/router_poll.h"

ConnectionKind ConnectionKindOf(uint32_t interfaceType) {
    switch (interfaceType) {
    case platform::kIfTypePpp:
        return ConnectionKind::Ppp;
    case platform::kIfTypeWwanPp:
    case platform::kIfTypeWwanPp2:
        return ConnectionKind::Mobile;
    case platform::kIfTypeEthernet:
        return ConnectionKind::Ethernet;
    case platform::kIfTypeWifi:
        return ConnectionKind::Wifi;
    // This type marks rows made from a router's answer, which share the table with the system's
    // own.
    case kRouterRowType:
        return ConnectionKind::Router;
    default:
        return ConnectionKind::Other;
    }
}

const char* ConnectionKindText(ConnectionKind kind) {
    switch (kind) {
    case ConnectionKind::Ppp:
        return "модем PPP";
    case ConnectionKind::Mobile:
        return "мобильный интернет";
    case ConnectionKind::Ethernet:
        return "Ethernet / USB-модем";
    case ConnectionKind::Wifi:
        return "Wi-Fi";
    case ConnectionKind::Router:
        return "роутер";
    // Other lands here, as would a kind added without its own case.
    default:
        return "другое";
    }
}
