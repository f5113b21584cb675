#pragma once
// The seam between the portable core and the operating system. The core calls
// only what is declared here; src/platform/win32 implements it with Win32 for
// the program, tests/fakes implements it in memory for the native tests.
// Everything is spoken in the system's own terms (window and control numbers,
// interface rows, registry paths), never in Win32 types.

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- Interface table -------------------------------------------------------

// One row of the system's interface table, reduced to what the program reads.
struct InterfaceRow {
    uint32_t Index;          // dwIndex
    uint32_t Type;           // dwType; 23 is a PPP interface
    uint32_t PhysAddrLength; // dwPhysAddrLen
    uint8_t PhysAddr[8];     // bPhysAddr
    uint32_t InOctets;       // dwInOctets, wraps at 2^32
    uint32_t OutOctets;      // dwOutOctets, wraps at 2^32
};

constexpr uint32_t kIfTypePpp = 23;
constexpr uint32_t kNoError = 0;
constexpr uint32_t kErrorInsufficientBuffer = 122;

// Reads the interface table in table order into rows[0..capacity). Returns
// kNoError with *rowCount set to the rows read; kErrorInsufficientBuffer with
// *rowCount set to the rows the table needs room for; or another error code.
uint32_t ReadInterfaceTable(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount);

// Whether the system reports a connection (any kind).
bool IsConnected();

// ---- Windows and controls --------------------------------------------------

// Window numbers of the program.
constexpr int32_t kSettingsWindow = 0;
constexpr int32_t kPopupWindow = 1;
constexpr int32_t kTrayHostWindow = 2;

// Image numbers of the six embedded 16 x 16 icons.
constexpr int32_t kImageConnected = 1;    // globe with a network cable
constexpr int32_t kImageDisconnected = 2; // the globe with a red cross
constexpr int32_t kImageSettings = 7;     // tools
constexpr int32_t kImageExit = 8;         // red cross
constexpr int32_t kImageSave = 9;         // floppy disk
constexpr int32_t kImageAbout = 10;       // speech bubble with a question mark

// Sets the text of control `control` of window `window`. Does nothing when
// there is no such control.
void SetControlText(int32_t window, int32_t control, const char* text);
// Sets the text colour (a Win32 colour value) of a control; repaints it.
void SetControlTextColor(int32_t window, int32_t control, uint32_t color);
bool ControlExists(int32_t window, int32_t control);

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Top-level windows by number.
bool WindowExists(int32_t window);
// SetLayeredWindowAttributes with LWA_ALPHA.
void SetWindowAlpha(int32_t window, uint8_t alpha);
// ShowWindow with SW_SHOWNORMAL (show) or SW_HIDE.
void ShowWindowNumber(int32_t window, bool show);
struct Rect {
    int32_t Left, Top, Right, Bottom;
};
// Client size of a window; false when the number names no window.
bool GetWindowClientSize(int32_t window, int32_t* width, int32_t* height);
// Moves the window's top-left corner, keeping size and z-order, not activating it.
void MoveWindowTo(int32_t window, int32_t x, int32_t y);
// GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN).
void GetScreenSize(int32_t* width, int32_t* height);
// Window rectangle of the taskbar's notification area ("Shell_TrayWnd" ->
// "TrayNotifyWnd"); false, with an empty rectangle, when either is missing.
bool GetTrayNotifyRect(Rect* rect);

// ---- Threads ---------------------------------------------------------------

// Starts a detached thread running body(arg); false when none can be made.
bool StartThread(void (*body)(void*), void* arg);
void SleepMs(uint32_t milliseconds);

// ---- Tray icon -------------------------------------------------------------

constexpr uint32_t kNimAdd = 0;
constexpr uint32_t kNimModify = 1;
constexpr uint32_t kNimDelete = 2;

constexpr uint32_t kNifMessage = 0x01;
constexpr uint32_t kNifIcon = 0x02;
constexpr uint32_t kNifTip = 0x04;
constexpr uint32_t kNifState = 0x08;
constexpr uint32_t kNifInfo = 0x10;
constexpr uint32_t kNisHidden = 0x01;
constexpr uint32_t kNiifWarning = 0x02;

// The fields of the shell's tray icon structure. StructSize chooses the
// layout the shell is told about: 88 (oldest), 488 (Windows 2000) or 504 (XP
// and later); fields beyond it are not passed.
struct TrayIconData {
    uint32_t StructSize;
    int32_t Window; // window number of the owner
    uint32_t Id;
    uint32_t Flags;
    uint32_t CallbackMessage;
    int32_t Image; // image number, 0 for none
    char Tip[128];
    uint32_t State;
    uint32_t StateMask;
    char Info[256];
    uint32_t Timeout;
    char InfoTitle[64];
    uint32_t InfoFlags;
};

// Shell_NotifyIcon; true when the shell accepted the call.
bool ShellNotifyIcon(uint32_t message, const TrayIconData& data);

// The message number the shell uses for tray icon notifications.
constexpr uint32_t kTrayCallbackMessage = 0x0400 + 100; // WM_USER + 100

struct OsVersion {
    uint32_t PlatformId;
    uint32_t Major;
    uint32_t Minor;
};
// GetVersionEx; false when the call fails.
bool GetOsVersion(OsVersion* version);

} // namespace platform
