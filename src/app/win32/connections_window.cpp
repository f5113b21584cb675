#include "app/win32/connections_window.h"

#include "app/connections_view.h"
#include "base/number_format.h"
#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/handles.h"
#include "store/added_settings.h"
#include "store/app_state_store.h"
#include "traffic/interface_sampler.h"
#include "traffic/router_poll.h"
#include "traffic/router_protocol.h"
#include "ui/win32/control_table.h"
#include "ui/win32/window_messages.h"

#include <commctrl.h>

#include <cstring>

const char kConnectionsWindowClass[] = "PelmoraConnectionsWindow";

namespace {

constexpr uint32_t kMaxListed = 64;

struct ConnectionsState {
    ConnectionsViewLine Lines[kMaxViewLines];
    uint32_t Count;
    ConnectionLine Listed[kMaxListed]; // the table as last read
    // The window changes its own list: no notification acts.
    bool Filling;
    bool Walking;   // the SNMP fields name an agent whose interfaces are asked
    uint32_t Found; // routers found by the search that the lines show
    uint32_t Described;
    uint32_t Addresses[8];
};

ConnectionsState g_Conn;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

const ControlSpec kConnControls[] = {
    Plain(kCtlConnLabel, "Static", SS_LEFT | SS_NOPREFIX, 0, 10, 10, 560, 16,
          "Учитывать трафик отмеченных подключений:"),
    Plain(kCtlConnList, WC_LISTVIEWA,
          LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP | WS_GROUP,
          WS_EX_CLIENTEDGE, 10, 30, 560, 200, ""),
    Plain(kCtlConnNote, "Static", SS_LEFT | SS_NOPREFIX, 0, 10, 236, 560, 30, ""),
    Plain(kCtlConnSnmpLabel, "Static", SS_LEFT | SS_NOPREFIX, 0, 10, 277, 250, 16,
          "Роутер SNMP (адрес/номер интерфейса):"),
    Plain(kCtlConnSnmp, "Edit", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 265, 274,
          190, 22, ""),
    Plain(kCtlConnCommunityLabel, "Static", SS_LEFT | SS_NOPREFIX, 0, 10, 307, 250, 16,
          "Сообщество SNMP:"),
    Plain(kCtlConnCommunity, "Edit", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 265,
          304, 190, 22, ""),
    Plain(kCtlConnIfLabel, "Static", SS_LEFT | SS_NOPREFIX, 0, 10, 337, 250, 16,
          "Интерфейс роутера:"),
    Plain(kCtlConnInterfaces, "ComboBox",
          CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 265, 334, 190,
          200, ""),
    Plain(kCtlConnAdd, "Button", kButton, 0, 465, 333, 105, 24, "Добавить"),
    Plain(kCtlConnOk, "Button", kButton, 0, 390, 366, 85, 26, "OK"),
    Plain(kCtlConnCancel, "Button", kButton, 0, 485, 366, 85, 26, "Отмена"),
};

const ListColumn kConnColumns[] = {{"Подключение", 262}, {"Тип", 130}, {"Вх.", 70}, {"Исх.", 70}};

// Every message to a control goes through here: one call of the import.
LRESULT Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(control, message, wParam, lParam);
}

HWND ConnHwnd() {
    return win32::WindowHandle(platform::kConnectionsWindow);
}

HWND ConnItem(int32_t id) {
    return win32::ControlHandle(platform::kConnectionsWindow, id);
}

void SetText(int32_t id, const char* text) {
    SetWindowTextA(ConnItem(id), text);
}

// A field's text, of at most 63 bytes: an SNMP router's or its community.
void GetText(int32_t id, char (&text)[64]) {
    GetWindowTextA(ConnItem(id), text, sizeof text);
}

void SetConnCell(HWND list, uint32_t row, int32_t column, const char* text) {
    char now[platform::kInterfaceNameRoom] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = now;
    item.cchTextMax = sizeof now;
    Send(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    if (std::strcmp(now, text) == 0)
        return; // the refresh sets only what changed
    item.pszText = const_cast<char*>(text);
    Send(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

void FillCells(HWND list, uint32_t row) {
    const ViewColumns c = ViewLineColumns(g_Conn.Lines[row]);
    SetConnCell(list, row, 0, g_Conn.Lines[row].Shown);
    SetConnCell(list, row, 1, c.Kind);
    SetConnCell(list, row, 2, c.In);
    SetConnCell(list, row, 3, c.Out);
}

bool IsLineChecked(HWND list, uint32_t row) {
    const UINT state = static_cast<UINT>(Send(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

void SetLineChecked(HWND list, uint32_t row, bool checked) {
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    Send(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The lines as g_Conn holds them, into the list.
void ShowLines() {
    HWND list = ConnItem(kCtlConnList);
    if (list == nullptr)
        return;
    g_Conn.Filling = true;
    Send(list, LVM_DELETEALLITEMS, 0, 0);
    for (uint32_t i = 0; i < g_Conn.Count; ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<char*>("");
        Send(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        FillCells(list, i);
        SetLineChecked(list, i, g_Conn.Lines[i].Checked);
    }
    LVITEMA focus{};
    focus.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    focus.state = LVIS_SELECTED | LVIS_FOCUSED;
    Send(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
    g_Conn.Filling = false;
}

void FillList() {
    const uint32_t listed = ListConnections(g_Conn.Listed, kMaxListed);
    g_Conn.Count = BuildConnectionsView(CurrentConnectionChoice(), g_Conn.Listed, listed,
                                        g_Conn.Lines, kMaxViewLines);
    g_Conn.Found = g_Conn.Described = 0;
    ShowLines();
}

void AddRouters(const char* item);

// The figures of the listed interfaces, as their counters stand now; the
// lines and their checks stay as they are.
void RefreshFigures() {
    HWND list = ConnItem(kCtlConnList);
    if (list == nullptr)
        return;
    AddRouters(nullptr);
    const uint32_t listed = ListConnections(g_Conn.Listed, kMaxListed);
    g_Conn.Filling = true;
    for (uint32_t i = 0; i < g_Conn.Count; ++i) {
        ConnectionsViewLine& line = g_Conn.Lines[i];
        if (line.Kind != ViewLineKind::Present)
            continue;
        for (uint32_t k = 0; k < listed; ++k) {
            if (std::strcmp(g_Conn.Listed[k].Name, line.Shown) == 0) {
                line.In = g_Conn.Listed[k].InSinceStart;
                line.Out = g_Conn.Listed[k].OutSinceStart;
                FillCells(list, i);
                break;
            }
        }
    }
    g_Conn.Filling = false;
}

void TakeChecks();

// A name (UTF-8) as the user's code page shows it; empty when it cannot.
void InCodePage(const char* utf8, char (&shown)[kFoundNameRoom]) {
    WCHAR wide[kFoundNameRoom];
    BOOL lost = FALSE;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, kFoundNameRoom) == 0 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, shown, kFoundNameRoom, nullptr, &lost) == 0 ||
        lost)
        shown[0] = '\0';
}

// Routers that answered the search since the window opened, or the one the
// user adds (item), become lines; the checks made so far stay.
void AddRouters(const char* item) {
    const char* utf8[8];
    const uint32_t found = FoundRouters(g_Conn.Addresses, utf8, 8);
    const uint32_t described = FoundRoutersDescribed();
    if (found == g_Conn.Found && described == g_Conn.Described && item == nullptr)
        return;
    TakeChecks();
    g_Conn.Found = found;
    g_Conn.Described = described;
    char names[8][kFoundNameRoom];
    const char* shown[8];
    for (uint32_t i = 0; i < found; ++i) {
        InCodePage(utf8[i], names[i]);
        shown[i] = names[i];
    }
    g_Conn.Count = AddRouterLines(g_Conn.Lines, g_Conn.Count, kMaxViewLines, g_Conn.Addresses,
                                  shown, found, item);
    ShowLines();
}

// The list view holds the checks as the user sees them. They are copied into the lines before
// anything is decided from the lines.
void TakeChecks() {
    HWND list = ConnItem(kCtlConnList);
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < g_Conn.Count; ++i)
        g_Conn.Lines[i].Checked = IsLineChecked(list, i);
}

// With nothing checked the setting would mean the PPP rule: OK waits for a
// check.
void EnableOk() {
    TakeChecks();
    EnableWindow(ConnItem(kCtlConnOk), AnyChecked(g_Conn.Lines, g_Conn.Count));
    // A router and a connection of this PC's: the user is asked to keep one.
    SetText(kCtlConnNote, CountsTwice(g_Conn.Lines, g_Conn.Count) ? kTwiceText : "");
}

// ---- The SNMP router's interfaces, from its own list ------------------------------

constexpr UINT_PTR kWalkTimer = 2;
constexpr UINT kWalkStepMs = 100; // an answer is taken within this

// The drop-down list as the walk stands: its interfaces ("3: wan0", or the
// number alone for a name that cannot be shown) or a line that says why
// there are none.
void ShowWalk() {
    HWND box = ConnItem(kCtlConnInterfaces);
    Send(box, CB_RESETCONTENT, 0, 0);
    const InterfaceWalk& walk = WalkedInterfaces();
    const char* line = walk.State == RouterState::Silent ? "Нет ответа (адрес, сообщество?)"
                       : walk.State == RouterState::Malformed ? "непонятный ответ"
                       : walk.State == RouterState::Waiting && g_Conn.Walking
                           ? "Запрос интерфейсов…"
                           : nullptr;
    for (uint32_t i = 0; i < walk.Count && walk.State == RouterState::Answering; ++i) {
        char name[kFoundNameRoom];
        char text[kFoundNameRoom + 16];
        InCodePage(walk.Names[i], name);
        JoinText(text, FormatDecimal(walk.Index[i]).Text, name[0] != '\0' ? ": " : "", name);
        Send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        line = nullptr;
    }
    if (line != nullptr)
        Send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    Send(box, CB_SETCURSEL, 0, 0);
}

// The walk of the agent the fields name, with the community typed: begun
// again whenever either changes.
void StartWalk() {
    char typed[64];
    char community[64];
    GetText(kCtlConnSnmp, typed);
    GetText(kCtlConnCommunity, community);
    g_Conn.Walking = WalkInterfaces(typed, community);
    if (!g_Conn.Walking)
        StopWalk();
    else // a walk that ended already stops the timer at its first step
        SetTimer(ConnHwnd(), kWalkTimer, kWalkStepMs, nullptr);
    ShowWalk();
}

// The interface chosen from the router's list, as the item of the typed
// address: false when none is chosen.
bool ChosenInterfaceItem(const char* typed, char (&item)[64]) {
    const InterfaceWalk& walk = WalkedInterfaces();
    const auto i = static_cast<uint32_t>(Send(ConnItem(kCtlConnInterfaces), CB_GETCURSEL, 0, 0));
    char text[64];
    if (!g_Conn.Walking || walk.State != RouterState::Answering || i >= walk.Count ||
        std::strchr(typed, '/') != nullptr)
        return false;
    JoinText(text, typed, "/", FormatDecimal(walk.Index[i]).Text);
    return SnmpItemOf(text, item);
}

// The lines of interfaces that are gone are drawn greyed.
LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks the control for a notification per row; without this answer the CDDS_ITEMPREPAINT
        // stage below would not arrive.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const DWORD_PTR row = draw->nmcd.dwItemSpec;
        // The row number comes from the control, so it is checked against Count before it indexes
        // Lines. The default drawing then uses the changed text colour.
        if (row < g_Conn.Count && g_Conn.Lines[row].Kind == ViewLineKind::Gone)
            draw->clrText = GetSysColor(COLOR_GRAYTEXT);
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT OnNotify(HWND window, const NMHDR* header) {
    if (header == nullptr || header->idFrom != static_cast<UINT_PTR>(kCtlConnList))
        return 0;
    if (header->code == NM_CUSTOMDRAW)
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)));
    if (header->code == LVN_ITEMCHANGED && !g_Conn.Filling) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // Selection and focus changes raise the same notification, so the old and new state images
        // are compared. A check turned on gives 0x1000 ^ 0x2000 = 0x3000 and is posted; a mere
        // selection leaves the image bits equal, gives 0 and is dropped.
        if ((change->uChanged & LVIF_STATE) &&
            ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
            PostControlNotification(window, kCtlConnList, static_cast<int32_t>(header->code), 0);
    }
    return 0;
}

} // namespace

HACCEL ConnectionsAccelerators() {
    // WM_COMMAND with a notification code of 1 and no control; the commands'
    // numbers are the buttons' own.
    static HACCEL table = nullptr;
    // Created on the first call and kept for later ones; if the creation fails, the next call
    // tries again.
    if (table == nullptr) {
        ACCEL keys[] = {
            {FVIRTKEY, VK_RETURN, kCtlConnOk},
            {FVIRTKEY, VK_ESCAPE, kCtlConnCancel},
        };
        table = CreateAcceleratorTableA(keys, 2);
    }
    return table;
}

void BuildConnectionsWindow() {
    HWND window = ConnHwnd();
    // An existing list means the controls are already built, so repeated calls do nothing.
    if (window == nullptr || ConnItem(kCtlConnList) != nullptr)
        return;
    const win32::CommonControls themed;
    for (const ControlSpec& c : kConnControls)
        CreatePlainControl(window, c);
    if (HWND list = ConnItem(kCtlConnList))
        SetUpListView(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT, kConnColumns, 2);
}

void OpenConnections() {
    HWND window = ConnHwnd();
    if (window == nullptr)
        return;
    BuildConnectionsWindow(); // when first opened
    FillList();
    EnableOk();
    SearchRouters();
    SetText(kCtlConnCommunity, g_SnmpCommunity);
    // An SNMP router is most often the default gateway: its address is
    // offered, for the user to add the interface's number.
    char gateway[16] = "";
    if (const uint32_t address = platform::DefaultGateway())
        FormatIpv4(address, gateway);
    SetText(kCtlConnSnmp, gateway);
    StartWalk();
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    if (HWND list = ConnItem(kCtlConnList))
        SetFocus(list);
}

void SaveConnections() {
    TakeChecks();
    if (!AnyChecked(g_Conn.Lines, g_Conn.Count))
        return;
    ShowWindow(ConnHwnd(), SW_HIDE); // nothing when there is no window
    ConnectionChoice choice;
    ChoiceOfView(g_Conn.Lines, g_Conn.Count, &choice);
    char community[64];
    GetText(kCtlConnCommunity, community);
    if (community[0] != '\0' && std::strcmp(g_SnmpCommunity, community) != 0)
        SaveSnmpCommunity(community);
    SaveConnectionChoice(choice);
}

// The SNMP router typed in the edit ("address/number"), or the interface
// chosen from the router's list, becomes a checked line.
void AddTypedRouter() {
    char typed[64];
    char item[64];
    GetText(kCtlConnSnmp, typed);
    const bool chosen = ChosenInterfaceItem(typed, item);
    if (!chosen && !SnmpItemOf(typed, item)) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    AddRouters(item);
    if (!chosen)
        SetText(kCtlConnSnmp, "");
    EnableOk();
    SetFocus(ConnItem(kCtlConnList)); // where the line is
}

void CancelConnections() {
    ShowWindow(ConnHwnd(), SW_HIDE); // nothing when there is no window
}

void HandleConnectionsNotification(int control, int code) {
    const int notification = code & 0xFFFF;
    switch (control) {
    case kCtlConnList:
        EnableOk();
        break;
    case kCtlConnOk:
        if (notification == BN_CLICKED)
            SaveConnections();
        break;
    case kCtlConnCancel:
        if (notification == BN_CLICKED)
            CancelConnections();
        break;
    case kCtlConnAdd:
        if (notification == BN_CLICKED)
            AddTypedRouter();
        break;
    case kCtlConnSnmp:
    case kCtlConnCommunity:
        if (notification == EN_CHANGE)
            StartWalk();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK ConnectionsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    if (message == WM_SHOWWINDOW) {
        NoteConnectionListShown(wParam != 0); // the tick reads the rows the list shows
        if (wParam == 0) {
            KillTimer(window, kWalkTimer);
            StopWalk();
        }
    }
    if (message == WM_TIMER && wParam == kWalkTimer) {
        FollowWalk();
        if (WalkedInterfaces().State != RouterState::Waiting) {
            KillTimer(window, kWalkTimer);
            ShowWalk(); // the line of a walk that runs, until it ends
        }
        return 0;
    }
    if (RefreshWhileShown(window, message, wParam, RefreshFigures))
        return 0;
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            PostControlNotification(window, LOWORD(wParam), HIWORD(wParam), 0);
            return 0;
        }
        if (HIWORD(wParam) == 1 &&
            (LOWORD(wParam) == kCtlConnOk || LOWORD(wParam) == kCtlConnCancel)) {
            // Enter and Esc: as a click on the button, when it takes clicks;
            // Enter in the SNMP router's field or its list of interfaces
            // adds the router.
            int32_t id = LOWORD(wParam);
            HWND focus = GetFocus();
            if (id == kCtlConnOk &&
                (focus == ConnItem(kCtlConnSnmp) || focus == ConnItem(kCtlConnInterfaces)))
                id = kCtlConnAdd;
            HWND button = ConnItem(id);
            if (button != nullptr && IsWindowEnabled(button))
                PostControlNotification(window, id, BN_CLICKED, 0);
            return 0;
        }
        break;
    case WM_NOTIFY:
        return OnNotify(window, reinterpret_cast<const NMHDR*>(lParam));
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
