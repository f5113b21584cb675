#pragma once
// The words the user sees for the kinds of interface rows; the setting
// itself is read in store/connections_setting.h.

#include "platform/platform.h"
#include "store/connections_setting.h"

#include <cstdint>

// What kind of connection a row is, in the words the user sees.
enum class ConnectionKind : uint8_t { Ppp, Mobile, Ethernet, Wifi, Router, Other };
ConnectionKind ConnectionKindOf(uint32_t interfaceType);
// "модем PPP", "мобильный интернет", "Ethernet / USB-модем", "Wi-Fi", "роутер",
// "другое".
const char* ConnectionKindText(ConnectionKind kind);
