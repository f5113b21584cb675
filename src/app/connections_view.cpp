/*
 * Turns a connection choice and the current interface rows into lines with check boxes, and the
 * checked lines back into a choice. BuildConnectionsView fills the caller's array, AddRouterLines
 * may then append to it or retitle router lines, and ChoiceOfView, CountsTwice and ViewLineColumns
 * read the result. The caller owns the array and carries the line count between calls; no state is
 * kept here. Shown is display text and Item is what goes back into the choice, so the two may
 * differ.
 */
#include "app/connections_view.h"

#include "base/number_format.h"
#include "history/statistics_text.h"
#include "traffic/router_poll.h"
#include "traffic/router_protocol.h"

#include <cstring>

const char kPppRuleText[] = "Модемные подключения (PPP), как раньше";
const char kMobileRuleText[] = "Мобильный интернет";
const char kGoneText[] = "нет в системе";
const char kTwiceText[] = "Отмечены и роутер, и подключение этого ПК: трафик ПК через роутер "
                          "будет посчитан дважды. Оставьте отмеченным что-то одно.";
const char kFoundText[] = "роутер UPnP, найден";

namespace {

// Cuts a name that is too long to one byte less than the array, so the result is terminated
// whatever the length of `from`.
void CopyName(char (&to)[platform::kInterfaceNameRoom], const char* from) {
    size_t length = 0;
    while (length < sizeof to - 1 && from[length] != '\0')
        ++length;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// A new line at view[*n], of `kind`, showing `shown` and holding `item`.
ConnectionsViewLine& NewLine(ConnectionsViewLine* view, uint32_t* n, ViewLineKind kind,
                             const char* shown, const char* item, bool checked) {
    // There is no bounds check here: callers must have compared *n with the array's room first.
    ConnectionsViewLine& line = view[(*n)++];
    line = ConnectionsViewLine{};
    line.Kind = kind;
    CopyName(line.Shown, shown);
    CopyName(line.Item, item);
    line.Checked = checked;
    return line;
}

// The chosen name that calls this interface, by its name or its description.
const char* ChosenNameOf(const ConnectionChoice& choice, const ConnectionLine& row) {
    // Names are tried over the whole choice before descriptions, so a match by name wins even when
    // an earlier entry matches the description.
    for (uint32_t k = 0; k < choice.NameCount; ++k)
        if (IsChosenName(row.Name, choice.Names[k]))
            return choice.Names[k];
    for (uint32_t k = 0; k < choice.NameCount; ++k)
        if (IsChosenName(row.Description, choice.Names[k]))
            return choice.Names[k];
    return nullptr;
}

// Both texts are compared because a row chosen by its description shows its name but holds the
// description as Item. Rule lines are passed over, so an interface named like a rule's caption
// still gets its own line.
bool NameShown(const ConnectionsViewLine* view, uint32_t n, const char* name) {
    for (uint32_t i = 0; i < n; ++i)
        if (view[i].Kind != ViewLineKind::PppRule && view[i].Kind != ViewLineKind::MobileRule &&
            (IsChosenName(view[i].Shown, name) || IsChosenName(view[i].Item, name)))
            return true;
    return false;
}

} // namespace

uint32_t BuildConnectionsView(const ConnectionChoice& choice, const ConnectionLine* lines,
                              uint32_t count, ConnectionsViewLine* view, uint32_t room) {
    uint32_t n = 0;
    if (n < room)
        NewLine(view, &n, ViewLineKind::PppRule, kPppRuleText, "", choice.Ppp);
    if (n < room)
        NewLine(view, &n, ViewLineKind::MobileRule, kMobileRuleText, "", choice.Mobile);
    for (uint32_t i = 0; i < count && n < room; ++i) {
        const ConnectionLine& row = lines[i];
        // A name counts its first row only; the system may keep a removed
        // interface's row under the same name.
        if (row.Name[0] == '\0' || NameShown(view, n, row.Name))
            continue;
        // The choice's own wording is kept as the Item. If it names row "eth0" by its description
        // "LAN card", the line shows "eth0" and holds "LAN card", and saving writes "LAN card"
        // back.
        const char* chosen = ChosenNameOf(choice, row);
        ConnectionsViewLine& line =
            NewLine(view, &n, ViewLineKind::Present, row.Name,
                    chosen != nullptr ? chosen : row.Name, chosen != nullptr);
        line.Connection = row.Kind;
        line.In = row.InSinceStart;
        line.Out = row.OutSinceStart;
    }
    // Runs after the rows, so that names matched there are found by NameShown and not listed
    // again. A name the choice holds twice gets one line, since the first one added hides the
    // second.
    for (uint32_t k = 0; k < choice.NameCount && n < room; ++k)
        if (!NameShown(view, n, choice.Names[k]))
            NewLine(view, &n, ViewLineKind::Gone, choice.Names[k], choice.Names[k], true);
    return n;
}

void ChoiceOfView(const ConnectionsViewLine* view, uint32_t count, ConnectionChoice* choice) {
    *choice = ConnectionChoice{};
    // The choice was cleared above, so an unchecked rule or name is dropped simply by being
    // skipped.
    for (uint32_t i = 0; i < count; ++i) {
        const ConnectionsViewLine& line = view[i];
        if (!line.Checked)
            continue;
        switch (line.Kind) {
        case ViewLineKind::PppRule:
            choice->Ppp = true;
            break;
        case ViewLineKind::MobileRule:
            choice->Mobile = true;
            break;
        default:
            // Checked lines beyond kMaxChosenNames are left out without notice.
            if (choice->NameCount < kMaxChosenNames)
                std::memcpy(choice->Names[choice->NameCount++], line.Item, sizeof line.Item);
            break;
        }
    }
}

bool AnyChecked(const ConnectionsViewLine* view, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (view[i].Checked)
            return true;
    return false;
}

namespace {

// Goes by the item's text, not by Kind: a Gone line may hold a router or a vanished interface.
bool IsRouterLine(const ConnectionsViewLine& line) {
    RouterItem where{};
    return ParseRouterItem(line.Item, &where);
}

} // namespace

namespace {

// The line of a router's item: the one of its kind there, or a new one; null
// when another line shows the item or there is no room.
ConnectionsViewLine* RouterLine(ConnectionsViewLine* view, uint32_t* n, uint32_t room,
                                const char* item, ViewLineKind kind) {
    // Searched before the room test, so a full view can still give an existing line its new name.
    for (uint32_t k = 0; k < *n; ++k)
        if (view[k].Kind == kind && std::strcmp(view[k].Item, item) == 0)
            return &view[k];
    // A router already chosen has a Gone line with this item, so a search that finds it adds no
    // second, Found line.
    if (*n == room || NameShown(view, *n, item))
        return nullptr;
    // The router the user adds is checked.
    return &NewLine(view, n, kind, item, item, kind == ViewLineKind::Gone);
}

} // namespace

uint32_t AddRouterLines(ConnectionsViewLine* view, uint32_t n, uint32_t room,
                        const uint32_t* addresses, const char* const* names, uint32_t count,
                        const char* item) {
    for (uint32_t i = 0; i < count; ++i) {
        char upnp[32];
        UpnpItem(addresses[i], upnp);
        ConnectionsViewLine* line = RouterLine(view, &n, room, upnp, ViewLineKind::Found);
        // "Name (192.168.1.1)" once its name came: a name is far shorter than a line.
        if (line != nullptr && names[i][0] != '\0') {
            char address[16];
            FormatIpv4(addresses[i], address);
            // Only Shown changes; Item keeps the router's item, by which the next search finds
            // this line again.
            JoinText(line->Shown, names[i], " (", address);
            std::strcat(line->Shown, ")");
        }
    }
    if (item != nullptr)
        RouterLine(view, &n, room, item, ViewLineKind::Gone);
    return n;
}

// Every checked line that is not a router counts as this PC's own, the two rules included: a
// router with the PPP rule gives true, two routers alone give false.
bool CountsTwice(const ConnectionsViewLine* view, uint32_t count) {
    bool router = false;
    bool own = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!view[i].Checked)
            continue;
        const bool isRouter = IsRouterLine(view[i]); // a rule's line has no item
        router = router || isRouter;
        own = own || !isRouter;
    }
    return router && own;
}

ViewColumns ViewLineColumns(const ConnectionsViewLine& line) {
    ViewColumns c{};
    RouterItem router{};
    // Found lines are excluded so that they keep the "found" text. For the others the router test
    // comes before Gone below, or a chosen router would be reported as missing from the system.
    const bool isRouter = line.Kind != ViewLineKind::Found && ParseRouterItem(line.Item, &router);
    // A chosen router says how it fares, whether it answered once or not.
    const char* kind = line.Kind == ViewLineKind::Found ? kFoundText
                       : isRouter ? RouterStateText(ReportRouter(line.Item), router.Snmp)
                       : line.Kind == ViewLineKind::Gone    ? kGoneText
                       : line.Kind == ViewLineKind::Present ? ConnectionKindText(line.Connection)
                                                            : "";
    JoinText(c.Kind, kind, "", "");
    // Other kinds keep the empty strings from the zeroed struct, so a blank cell is not mistaken
    // for a count of zero.
    if (line.Kind == ViewLineKind::Present) {
        FormatAmountFigure(line.In, c.In);
        FormatAmountFigure(line.Out, c.Out);
    }
    return c;
}
