#include "traffic/connection_choice.h"

#include "traffic/router_poll.h"

#include <cstring>

const char kChoicePpp[] = "*ppp";
const char kChoiceMobile[] = "*mobile";

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

void AddItem(const char* begin, const char* end, ConnectionChoice* choice, bool* any) {
    while (begin < end && IsSpace(*begin))
        ++begin;
    while (end > begin && IsSpace(end[-1]))
        --end;
    const size_t length = static_cast<size_t>(end - begin);
    if (length == 0)
        return;
    *any = true;
    if (length == sizeof kChoicePpp - 1 && std::memcmp(begin, kChoicePpp, length) == 0) {
        choice->Ppp = true;
        return;
    }
    if (length == sizeof kChoiceMobile - 1 && std::memcmp(begin, kChoiceMobile, length) == 0) {
        choice->Mobile = true;
        return;
    }
    // A name longer than the system allows is no row's name: it is dropped,
    // and counts nothing, as an unknown name would.
    if (begin[0] == '*' || length >= platform::kInterfaceNameRoom ||
        choice->NameCount == kMaxChosenNames)
        return;
    char* name = choice->Names[choice->NameCount++];
    std::memcpy(name, begin, length);
    name[length] = '\0';
}

void Append(char* text, size_t room, size_t* used, const char* item) {
    if (room == 0)
        return;
    if (*used != 0 && *used + 1 < room)
        text[(*used)++] = '|';
    const size_t length = std::strlen(item);
    const size_t take = *used + length < room ? length : room - 1 - *used;
    std::memcpy(text + *used, item, take);
    *used += take;
    text[*used] = '\0';
}

} // namespace

void ParseConnections(const char* text, ConnectionChoice* choice) {
    choice->Ppp = false;
    choice->Mobile = false;
    choice->NameCount = 0;
    bool any = false;
    const char* item = text;
    for (const char* p = text;; ++p) {
        if (*p == '|' || *p == '\0') {
            AddItem(item, p, choice, &any);
            if (*p == '\0')
                break;
            item = p + 1;
        }
    }
    if (!any)
        choice->Ppp = true; // nothing chosen: the PPP rule, as ever
}

void FormatConnections(const ConnectionChoice& choice, char* text, size_t room) {
    size_t used = 0;
    if (room != 0)
        text[0] = '\0';
    if (choice.Ppp)
        Append(text, room, &used, kChoicePpp);
    if (choice.Mobile)
        Append(text, room, &used, kChoiceMobile);
    for (uint32_t i = 0; i < choice.NameCount; ++i)
        Append(text, room, &used, choice.Names[i]);
}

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
    default:
        return "другое";
    }
}
