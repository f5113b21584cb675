#include "app/win32/settings_window.h"

#include "app/settings_rules.h"
#include "app/win32/images.h"
#include "app/win32/settings_controls.h"
#include "base/held.h"
#include "app/win32/statistics_window.h"
#include "base/number_format.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "store/app_state.h"
#include "store/autorun.h"
#include "traffic/monitor_tick.h"
#include "ui/win32/image_button.h"
#include "ui/win32/static_bitmap.h"
#include "ui/win32/window_messages.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

namespace {

// A spin is two windows under one control number: the edit field, which
// shows the number, and the up-down control, which holds the value.
struct Spin {
    HWND Edit;
    HWND UpDown;
};

// The spins, in the order of kSpinSpecs.
enum SpinIndex { kLimitSpin, kShowDelaySpin, kHideDelaySpin, kWarnShareSpin };

struct SettingsControls {
    Spin Spins[4]; // by SpinIndex
    HWND Tooltip;
    HBITMAP Separator; // kept for the whole run: the picture shows it
    bool Built;        // made when the window is first opened, then kept
};

// Zero-initialised as a global, so the handles start null and Built starts false. Creation can
// fail as well, which is why the spin helpers test each handle before using it.
SettingsControls g_Controls;

const char kResetQuestion[] = "Вы действительно хотите очистить историю трафика?";

HWND SettingsHwnd() {
    return win32::WindowHandle(platform::kSettingsWindow);
}

HWND Item(int32_t id) {
    return win32::ControlHandle(platform::kSettingsWindow, id);
}

int32_t SpinIndexOf(int32_t id) {
    int32_t i = 0;
    while (i < 4 && kSpinSpecs[i].Id != id)
        ++i;
    return i;
}

Spin* SpinOf(int32_t id) {
    const int32_t i = SpinIndexOf(id);
    return i < 4 ? &g_Controls.Spins[i] : nullptr;
}

// One tooltip window serves all the fields. It is made when the first text is added; if that fails
// the field goes without a tip, and the next call tries again.
void AddTooltip(HWND parent, HWND edit, const char* text) {
    if (g_Controls.Tooltip == nullptr) {
        g_Controls.Tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                                             nullptr, GetModuleHandleA(nullptr), nullptr);
        if (g_Controls.Tooltip == nullptr)
            return;
    }
    TOOLINFOA tool{};
    // The size every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // TTF_IDISHWND says that uId is the edit field's handle and not a number with a rectangle.
    // TTF_SUBCLASS lets the tooltip watch the field's mouse messages itself, so the event loop
    // need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(edit);
    tool.lpszText = const_cast<char*>(text); // the table's text lives for the whole run
    SendMessageA(g_Controls.Tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void BuildSpin(HWND parent, const ControlSpec& c) {
    const int32_t index = SpinIndexOf(c.Id);
    if (index == 4)
        return;
    Spin* spin = &Held(g_Controls).Spins[index];
    const SpinSpec& spec = kSpinSpecs[index];
    const int32_t upDownWidth = c.Height >> 1; // half the height, the heights being positive
    const int32_t editWidth = c.Width - upDownWidth, upDownX = c.X + editWidth;
    spin->Edit = CreateControlWindow(parent, c, c.ClassName(), c.Style, c.ExStyle, c.X, editWidth);
    spin->UpDown =
        CreateControlWindow(parent, c, kUpDownClassName, kSpinUpDown, 0, upDownX, upDownWidth);
    if (spin->UpDown != nullptr) {
        SendMessageA(spin->UpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spin->Edit), 0);
        // 32-bit: the limit's range goes past what 16 bits hold.
        SendMessageA(spin->UpDown, UDM_SETRANGE32, static_cast<WPARAM>(spec.Low),
                     static_cast<LPARAM>(spec.High));
        // A vertical up-down control takes a default width of its own when
        // created; the spin's rectangle gives it half the height.
        const ScaledRect r = ScaledBounds(upDownX, c.Y, upDownWidth, c.Height);
        SetWindowPos(spin->UpDown, nullptr, r.X, r.Y, r.Width, r.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (spec.Tooltip != nullptr && spin->Edit != nullptr)
        AddTooltip(parent, spin->Edit, spec.Tooltip);
}

// Two one-pixel lines, dark over light, across the whole width.
void BuildSeparator(HWND parent, const ControlSpec& c) {
    const COLORREF lines[] = {kSeparatorShadow, kSeparatorLight};
    const ScaledRect r = ScaledBounds(c.X, c.Y, c.Width, c.Height);
    HBITMAP bitmap = MakeBandBitmap(r.Width, r.Height, lines, 2);
    if (bitmap == nullptr)
        return; // the window does without the line
    if (GiveStaticBitmap(CreatePlainControl(parent, c), bitmap))
        g_Controls.Separator = bitmap;
}

void BuildControl(HWND parent, const ControlSpec& c) {
    switch (c.Kind) {
    case ControlKind::Plain: {
        HWND w = CreatePlainControl(parent, c);
        if (w != nullptr && c.Id == kCtlOpacity)
            SendMessageA(w, TBM_SETRANGE, TRUE, MAKELPARAM(kOpacityMin, kOpacityMax));
        if (w != nullptr && c.Id == kCtlTrafficType)
            for (const char* item : kTrafficTypeItems)
                SendMessageA(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        break;
    }
    case ControlKind::Spin:
        BuildSpin(parent, c);
        break;
    case ControlKind::Separator:
        BuildSeparator(parent, c);
        break;
    case ControlKind::ImageButton:
        CreateImageButton(parent, c.Id, c.X, c.Y, c.Width, c.Height, c.Text,
                          win32::ImageHandle(c.Image), c.Style);
        break;
    }
}

// The buttons' images at the window's scale: the registered ones at the
// screen's, else made anew for it, smoothly resampled once from the
// program's own. A button's own image is destroyed when it is replaced.
void ScaleButtonImages() {
    for (const ControlSpec& c : kSettingsControls) {
        if (c.Kind != ControlKind::ImageButton)
            continue;
        HICON registered = win32::ImageHandle(c.Image);
        HICON icon =
            win32::LayoutDpi() == win32::ScreenDpi() ? registered : LoadImageAtScale(c.Image);
        HICON old = SetButtonIcon(Item(c.Id), icon != nullptr ? icon : registered);
        if (old != nullptr && old != registered && old != icon)
            DestroyIcon(old);
    }
}

// ---- reading and setting controls ------------------------------------------

bool IsChecked(int32_t id) {
    // SendMessage returns 0 for a null handle, so a control that does not exist reads as
    // unchecked.
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(int32_t id, bool checked) {
    SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The spin's value: the up-down control's position, which it first takes from
// the edit field when that holds a number within the range.
// A spin not made reads 0: a message to no window is answered with 0.
int32_t SpinValue(const Spin& spin) {
    return static_cast<int32_t>(SendMessageA(spin.UpDown, UDM_GETPOS32, 0, 0));
}

void SetSpin(const Spin& spin, const SpinView& shown) {
    SendMessageA(spin.UpDown, UDM_SETPOS32, 0, static_cast<LPARAM>(shown.Position));
    SetWindowTextA(spin.Edit, FormatDecimal(shown.Number).Text);
}

// What a check box or the display mode enables, each list ended by 0.
constexpr int16_t kLimitControls[] = {kCtlLimit,
                                      kCtlWarnShare,
                                      kCtlTrafficTypeLabel,
                                      kCtlTrafficType,
                                      kCtlWarnShareLabel,
                                      kCtlWarnShareUnit,
                                      0};
constexpr int16_t kFreeFields[] = {kCtlFreeFrom, kCtlFreeToLabel, kCtlFreeTo, 0};
constexpr int16_t kDelaySpins[] = {kCtlShowDelay, kCtlHideDelay, 0};

// A spin's up-down control is disabled with its field, so that it repaints
// greyed at once and takes no clicks. A control not made is passed over:
// EnableWindow refuses a null window.
void EnableControls(const int16_t* ids, bool enabled) {
    for (; *ids != 0; ++ids) {
        if (const Spin* spin = SpinOf(*ids)) {
            EnableWindow(spin->Edit, enabled);
            EnableWindow(spin->UpDown, enabled);
        } else {
            EnableWindow(Item(*ids), enabled);
        }
    }
}

// The check boxes and the spins, each with its place in what the window
// shows and in what it takes when saved; the spins in SpinIndex order.
struct CheckBox {
    int16_t Id;
    bool SettingsView::*Shown;
    bool SettingsInput::*Taken;
};
constexpr CheckBox kCheckBoxes[] = {
    {kCtlDoubleClick, &SettingsView::DoubleClickChecked, &SettingsInput::DoubleClickChecked},
    {kCtlAutoRun, &SettingsView::AutoRunChecked, &SettingsInput::AutoRunChecked},
    {kCtlLimitEnabled, &SettingsView::LimitChecked, &SettingsInput::LimitChecked},
    {kCtlFreeHours, &SettingsView::FreeHoursChecked, &SettingsInput::FreeHoursChecked},
    {kCtlPaceWarning, &SettingsView::PaceWarningChecked, &SettingsInput::PaceWarningChecked},
    {kCtlIconBar, &SettingsView::IconBarChecked, &SettingsInput::IconBarChecked},
};
struct SpinField {
    SpinView SettingsView::*Shown;
    int32_t SettingsInput::*Taken;
};
constexpr SpinField kSpinFields[] = {
    {&SettingsView::Limit, &SettingsInput::Limit},
    {&SettingsView::ShowDelay, &SettingsInput::ShowDelay},
    {&SettingsView::HideDelay, &SettingsInput::HideDelay},
    {&SettingsView::WarnShare, &SettingsInput::WarnShare},
};

int32_t TrackPosition() {
    return static_cast<int32_t>(SendMessageA(Item(kCtlOpacity), TBM_GETPOS, 0, 0));
}

// Holds a clock field's text by value; anything longer than 15 characters is cut off by
// GetWindowTextA.
struct ClockField {
    char Text[16];
};
ClockField ClockFieldText(int32_t id) {
    // Zeroed first, so a field that cannot be read gives an empty string.
    ClockField f{};
    GetWindowTextA(Item(id), f.Text, sizeof f.Text);
    return f;
}

SettingsInput ReadControls(const ClockField& from, const ClockField& to) {
    SettingsInput in{};
    for (int32_t m = 0; m < 4; ++m)
        in.OptionChecked[m] = IsChecked(kCtlModeNever + m);
    for (const CheckBox& c : kCheckBoxes)
        in.*c.Taken = IsChecked(c.Id);
    for (int32_t i = 0; i < 4; ++i)
        in.*kSpinFields[i].Taken = SpinValue(g_Controls.Spins[i]);
    in.TrackPosition = TrackPosition();
    in.TrafficTypeIndex =
        static_cast<int32_t>(SendMessageA(Item(kCtlTrafficType), CB_GETCURSEL, 0, 0));
    in.FreeFrom = from.Text;
    in.FreeTo = to.Text;
    return in;
}

// Control notifications of SettingsWindow are handled in the loop, after
// the control has finished with the message (the up-down control moves only
// after its UDN_DELTAPOS has been answered).
bool SettingsControlNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns true when the message was turned into a posted notification, and false to leave it
    // to the default procedure.
    switch (message) {
    case WM_COMMAND:
        // A zero lParam means a menu or accelerator command; a control sends its window handle
        // here.
        if (lParam == 0)
            return false;
        PostControlNotification(window, LOWORD(wParam), HIWORD(wParam), 0);
        return true;
    case WM_HSCROLL:
        // The window's own scroll bar sends a zero lParam, a track bar its handle. The message
        // carries no control number, so it is looked up from the handle.
        if (lParam == 0)
            return false;
        PostControlNotification(window, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)),
                                LOWORD(wParam), 0);
        return true;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->code != UDN_DELTAPOS)
            return false;
        const auto* updown = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The up-down control shares its field's number, so the step arrives under the same
        // control as the field's EN_CHANGE. iDelta is copied now because the structure is the
        // sender's and cannot be relied on once this message has been answered.
        PostControlNotification(window, static_cast<int32_t>(header->idFrom),
                                static_cast<int32_t>(header->code), updown->iDelta);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void BuildSettingsWindow() {
    HWND parent = SettingsHwnd();
    if (parent == nullptr || g_Controls.Built)
        return;
    g_Controls.Built = true;
    win32::UseWindowDpi(parent);
    const win32::CommonControls themed;
    for (const ControlSpec& c : kSettingsControls)
        BuildControl(parent, c);
    RefreshSettingsControls();
}

void RefreshSettingsControls() {
    HWND window = SettingsHwnd();
    if (window == nullptr || !g_Controls.Built)
        return;
    const SettingsView v = ViewOfSettings(Held(g_AppState));
    for (const CheckBox& c : kCheckBoxes)
        SetChecked(c.Id, v.*c.Shown);
    for (int32_t i = 0; i < 4; ++i)
        SetSpin(g_Controls.Spins[i], v.*kSpinFields[i].Shown);
    CheckRadioButton(window, kCtlModeNever, kCtlModeAlways, v.SelectedOption);
    SendMessageA(Item(kCtlOpacity), TBM_SETPOS, TRUE, v.TrackPosition);
    platform::SetWindowAlpha(platform::kPopupWindow, v.PopupAlpha);
    SendMessageA(Item(kCtlTrafficType), CB_SETCURSEL, static_cast<WPARAM>(v.TrafficTypeIndex), 0);
    SetWindowTextA(Item(kCtlFreeFrom), v.FreeFrom.Text);
    SetWindowTextA(Item(kCtlFreeTo), v.FreeTo.Text);
    EnableControls(kLimitControls, v.LimitControlsEnabled);
    EnableControls(kDelaySpins, v.DelaySpinsEnabled);
    EnableControls(kFreeFields, v.FreeFieldsEnabled);
}

void OpenSettings() {
    BuildSettingsWindow(); // when first opened
    RefreshSettingsControls();
    ShowWindow(SettingsHwnd(), SW_SHOWNORMAL);
}

void PreviewPopupMode(int mode) {
    PreviewPopupFade(mode);
    EnableControls(kDelaySpins, mode != kPopupNever);
}

void PreviewOpacity() {
    platform::SetWindowAlpha(platform::kPopupWindow, static_cast<uint8_t>(TrackPosition()));
}

void ResetHistory() {
    // The tick goes on counting while the question is open; what it counted
    // is zeroed with the rest.
    if (platform::ShowMessage("", kResetQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
        IDYES) {
        ResetCountersByHand();
        // The statistics window's figures are the counters': they follow at once.
        if (IsWindowVisible(win32::WindowHandle(platform::kStatisticsWindow)))
            RefreshStatistics();
    }
}

void ValidateLimitText() {
    HWND edit = g_Controls.Spins[kLimitSpin].Edit;
    if (edit == nullptr)
        return;
    const int length = GetWindowTextLengthA(edit);
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length > 0 ? length : 0) + 1));
    if (text == nullptr)
        return;
    text[0] = '\0';
    GetWindowTextA(edit, text, length + 1);
    const bool stands = IsLimitText(text);
    std::free(text);
    if (stands)
        return;
    SetWindowTextA(edit, FormatDecimal(SpinValue(g_Controls.Spins[kLimitSpin])).Text);
}

void StepLimit(long delta) {
    if (delta == 0)
        return;
    const int32_t moved = SpinValue(g_Controls.Spins[kLimitSpin]);
    const int32_t v = LimitStep(moved, delta > 0);
    SetSpin(g_Controls.Spins[kLimitSpin], SpinView{v, v});
}

void SaveSettings() {
    ShowWindow(SettingsHwnd(), SW_HIDE); // refused when there is no window
    const ClockField from = ClockFieldText(kCtlFreeFrom);
    const ClockField to = ClockFieldText(kCtlFreeTo);
    TakeSettings(ReadControls(from, to), Held(g_AppState), g_FadeRequest);
    SaveCountsAndHistory();
    SyncRunValue(g_AppState.AutoRun);
}

void CancelSettings() {
    ShowWindow(SettingsHwnd(), SW_HIDE); // refused when there is no window
}

void HandleSettingsNotification(int control, int code, long extra) {
    const int notification = code & 0xFFFF;
    if (control >= kCtlModeNever && control <= kCtlModeAlways) {
        PreviewPopupMode(control - kCtlModeNever);
    } else if (control == kCtlOpacity) {
        PreviewOpacity();
    } else if (control == kCtlLimit) {
        if (notification == EN_CHANGE)
            ValidateLimitText();
        else if (notification == (UDN_DELTAPOS & 0xFFFF))
            StepLimit(extra);
    } else if (notification == BN_CLICKED) { // the buttons act when clicked
        switch (control) {
        case kCtlResetHistory:
            ResetHistory();
            break;
        case kCtlLimitEnabled:
        case kCtlFreeHours:
            EnableControls(control == kCtlLimitEnabled ? kLimitControls : kFreeFields,
                           IsChecked(control));
            break;
        case kCtlSave:
            SaveSettings();
            break;
        case kCtlCancel:
            CancelSettings();
            break;
        default:
            break;
        }
    }
}

LRESULT CALLBACK SettingsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(window, message, wParam, lParam, &result))
        return result;
    if (SettingsControlNotify(window, message, wParam, lParam))
        return 0; // UDN_DELTAPOS: 0 lets the up-down move
    if (message == WM_DPICHANGED) {
        ScaleButtonImages(); // the controls are laid out at the new scale already
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
