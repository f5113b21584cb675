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

// Room for an interface's name with its ending '\0' (the system's limit is
// 256 characters).
constexpr uint32_t kInterfaceNameRoom = 260;

// One row of the system's interface table, reduced to what the program reads.
// Rows come from the newer table (64-bit counters, Windows Vista and later)
// where the system has it, else from the older one, whose counters are 32
// bits wide and wrap at 2^32.
struct InterfaceRow {
    uint32_t Index;          // dwIndex / InterfaceIndex
    uint32_t Type;           // dwType; 23 is a PPP interface
    uint32_t PhysAddrLength; // dwPhysAddrLen
    uint8_t PhysAddr[8];     // bPhysAddr (the first 8 bytes of a longer address)
    uint64_t InOctets;       // dwInOctets / InOctets
    uint64_t OutOctets;      // dwOutOctets / OutOctets
    uint64_t Luid;           // InterfaceLuid of the newer table; 0 in the older one
    uint32_t OperStatus;     // dwOperStatus / OperStatus, as the table has it
    uint8_t CounterBits;     // 32: the older table, the counters wrap; 64: the newer one
    // A filter driver's view of another row (the newer table's
    // FilterInterface flag): the same traffic once more.
    bool Filter;
    // The name the user knows the interface by: bDescr in the older table,
    // the alias in the newer one, in the ANSI code page; and the adapter's
    // description (bDescr again in the older table). Both end with '\0'.
    char Name[kInterfaceNameRoom];
    char Description[kInterfaceNameRoom];
};

constexpr uint32_t kIfTypeEthernet = 6;
constexpr uint32_t kIfTypePpp = 23;
constexpr uint32_t kIfTypeLoopback = 24;
constexpr uint32_t kIfTypePropVirtual = 53;
constexpr uint32_t kIfTypeWifi = 71;
constexpr uint32_t kIfTypeTunnel = 131;
constexpr uint32_t kIfTypeWwanPp = 243;  // mobile broadband, GSM
constexpr uint32_t kIfTypeWwanPp2 = 244; // mobile broadband, CDMA
// A link that is up: IfOperStatusUp in the newer table; in the older one a
// LAN adapter with a connection (MIB_IF_OPER_STATUS_OPERATIONAL) or a WAN
// link whose call is up (MIB_IF_OPER_STATUS_CONNECTED).
constexpr uint32_t kOperStatusUp = 1;
constexpr uint32_t kOperStatusConnected = 4;
constexpr uint32_t kOperStatusOperational = 5;
constexpr uint32_t kNoError = 0;
constexpr uint32_t kErrorInsufficientBuffer = 122;
constexpr uint32_t kErrorProcNotFound = 127;

// Reads the older interface table (32-bit counters) in table order into
// rows[0..capacity). Returns kNoError with *rowCount set to the rows read;
// kErrorInsufficientBuffer with *rowCount set to the rows the table needs
// room for; or another error code.
uint32_t ReadInterfaceTable(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount);
// The same with the newer table (64-bit counters, each row's LUID);
// kErrorProcNotFound where the system has none (Windows XP).
uint32_t ReadInterfaceTable2(InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount);
// Reads one row again from the table it came from: by its LUID from the
// newer table (CounterBits 64), by its index from the older one. The row is
// overwritten with what the system has now; an error code when it has none.
uint32_t ReadInterfaceRow(InterfaceRow* row);
// GetNumberOfInterfaces; false when the call fails.
bool CountInterfaces(uint32_t* count);

// Milliseconds since the system started (GetTickCount), wrapping at 2^32.
uint32_t MillisecondsNow();

// ---- Sockets, for asking a router on the local network ---------------------

// An open socket; kNoSocket (0, so zero-filled memory holds none) when there
// is none, which every call here takes and fails on, closing nothing. Every
// socket is non-blocking:
// no call here ever waits for the network. Addresses are IPv4 in host order
// (192.168.1.1 is 0xC0A80101).
using Socket = intptr_t;
constexpr Socket kNoSocket = 0;

// A UDP socket bound to a port the system chooses, able to send to a
// multicast group; kNoSocket when none can be made.
Socket UdpOpen();
// Sends one datagram; true when the system took it.
bool UdpSend(Socket socket, uint32_t address, uint16_t port, const void* data, uint32_t length);
// Takes one waiting datagram: its length (cut to `room`) with its sender, or
// -1 when none waits.
int32_t UdpReceive(Socket socket, void* buffer, uint32_t room, uint32_t* fromAddress,
                   uint16_t* fromPort);
// Begins a TCP connection; kNoSocket when it cannot even begin.
Socket TcpConnect(uint32_t address, uint16_t port);
// Sends `data` once the connection is made: 1 sent, 0 not connected yet, -1
// the connection failed or took only part of it.
int32_t TcpSendWhenConnected(Socket socket, const void* data, uint32_t length);
// Takes what has arrived: the bytes read (> 0), 0 when the peer closed the
// connection, -1 when nothing waits yet, -2 on an error.
int32_t TcpReceive(Socket socket, void* buffer, uint32_t room);
void SocketClose(Socket socket);
// This PC's default gateway from the route table (the default route with the
// lowest metric); 0 when there is none.
uint32_t DefaultGateway();

// ---- Windows and controls --------------------------------------------------

// Window numbers of the program.
constexpr int32_t kSettingsWindow = 0;
constexpr int32_t kPopupWindow = 1;
constexpr int32_t kTrayHostWindow = 2;
constexpr int32_t kStatisticsWindow = 3;
constexpr int32_t kConnectionsWindow = 4;

// Image numbers of the embedded 16 x 16 icons.
constexpr int32_t kImageConnected = 1;    // globe with a network cable
constexpr int32_t kImageDisconnected = 2; // the globe with a red cross
constexpr int32_t kImageStatistics = 3;   // bar chart
constexpr int32_t kImageSettings = 7;     // tools
constexpr int32_t kImageExit = 8;         // red cross
constexpr int32_t kImageSave = 9;         // floppy disk
constexpr int32_t kImageAbout = 10;       // speech bubble with a question mark
constexpr int32_t kImageConnections = 11; // signal bars
constexpr int32_t kImageTray = 12;        // the tray icon as drawn at run time

// Sets the text of control `control` of window `window`. Does nothing when
// there is no such control.
void SetControlText(int32_t window, int32_t control, const char* text);
// Sets the text colour (a Win32 colour value) of a control; repaints it.
void SetControlTextColor(int32_t window, int32_t control, uint32_t color);
bool ControlExists(int32_t window, int32_t control);

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Top-level windows by number.
bool WindowExists(int32_t window);
// SetLayeredWindowAttributes with LWA_ALPHA.
void SetWindowAlpha(int32_t window, uint8_t alpha);
// ShowWindow with SW_SHOWNOACTIVATE (show) or SW_HIDE: a window shown this
// way never takes the activation or the keyboard focus.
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
// Window rectangle of the taskbar ("Shell_TrayWnd"); false, with an empty
// rectangle, when there is none or it is hidden.
bool GetTaskbarRect(Rect* rect);
// The primary screen's work area, the part no taskbar or docked bar holds
// (SystemParametersInfo SPI_GETWORKAREA); false when it cannot be had.
bool GetWorkArea(Rect* rect);

// ---- Threads ---------------------------------------------------------------

// Starts a detached thread running body(arg); false when none can be made.
bool StartThread(void (*body)(void*), void* arg);
void SleepMs(uint32_t milliseconds);
// One lock that the fade threads share around their window calls (a
// critical section). Not to be taken twice by one thread. Only fade threads
// take it; the main thread never does: the window calls made under it
// (ShowWindow, SetLayeredWindowAttributes) wait for the main thread to
// handle their messages, and a main thread waiting for the lock would
// never do so.
void EnterFadeLock();
void LeaveFadeLock();

// ---- The program's end and its message boxes --------------------------------

// Deletes the tray icon, destroys the icons and the windows and ends the
// process with exit code 0. Saves nothing.
[[noreturn]] void EndProgram();

// Message box flags and answers, as Win32 numbers them.
constexpr uint32_t kMbOk = 0x0;
constexpr uint32_t kMbIconError = 0x10;

// Shows a message box owned by the program's foreground window, with the
// program's other windows disabled while it is open. Returns the button
// pressed (IDOK 1, IDYES 6, IDNO 7).
int ShowMessage(const char* caption, const char* text, uint32_t flags);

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
constexpr uint32_t kNiifInfo = 0x01;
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
// The number of the program's one tray icon at the tray host window.
constexpr uint32_t kTrayIconId = 1;

// GetSystemMetrics(SM_CXSMICON): the size of the tray's icons, in pixels.
int32_t SmallIconSize();

// A bar along the right edge of the tray icon, from its top down to Length
// pixels, the lowest Filled of them in Color, the rest a dark track.
struct TrayBar {
    int32_t Length; // 0: no bar
    int32_t Filled;
    uint32_t Color; // a Win32 colour value
};
// Makes image kImageTray, in place of the one before: image `base` drawn for
// `size` pixels, with the bar over it. False, leaving the one before, when
// it cannot be made.
bool DrawTrayImage(int32_t base, int32_t size, const TrayBar& bar);

struct OsVersion {
    uint32_t PlatformId;
    uint32_t Major;
    uint32_t Minor;
};
// GetVersionEx; false when the call fails.
bool GetOsVersion(OsVersion* version);

// ---- Files -----------------------------------------------------------------

// An open file; kNoFile when there is none.
using FileHandle = intptr_t;
constexpr FileHandle kNoFile = 0;

// Access, share modes and dispositions, with CreateFileA's values.
constexpr uint32_t kFileRead = 0x80000000u;  // GENERIC_READ
constexpr uint32_t kFileWrite = 0x40000000u; // GENERIC_WRITE
constexpr uint32_t kShareRead = 0x1;         // FILE_SHARE_READ
constexpr uint32_t kShareWrite = 0x2;        // FILE_SHARE_WRITE
constexpr uint32_t kCreateAlways = 2;        // make it, or empty the one there
constexpr uint32_t kOpenExisting = 3;

// CreateFileA on a normal file. kNoFile when the file cannot be had: missing
// (kOpenExisting), a directory, write access refused by its attributes, or
// refused by the share mode of someone who holds it open already (each side's
// access must be shared by the other).
FileHandle FileOpen(const char* path, uint32_t access, uint32_t share, uint32_t disposition);
// ReadFile from the current position; *bytesRead is 0 at the end of the file.
bool FileRead(FileHandle file, void* buffer, uint32_t capacity, uint32_t* bytesRead);
// WriteFile at the current position; true when all of `data` was written.
bool FileWrite(FileHandle file, const void* data, uint32_t length);
// Back to the first byte.
bool FileRewind(FileHandle file);
// SetEndOfFile: the file ends at the current position.
bool FileTruncate(FileHandle file);
void FileClose(FileHandle file);
// FlushFileBuffers: what was written is on the disk.
bool FileFlush(FileHandle file);
// MoveFileExA with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: `from`
// takes the place of `to` in one step, so `to` is always the old file or the
// new one, whole.
bool ReplaceFileWith(const char* from, const char* to);
// DeleteFileA.
bool DeleteFileAt(const char* path);
// CreateDirectoryA; true also when the directory is there already.
bool MakeDirectory(const char* path);

enum class PathKind { Missing, File, Directory, Unknown };
// GetFileAttributesExA: what the path names (Missing when neither it nor its
// directory exists, Unknown when the system cannot tell) and, for a file,
// its size in bytes.
PathKind QueryPath(const char* path, uint64_t* size);

// GetTempPathA in its long form (GetLongPathNameA, where the system has it),
// ending with a backslash; empty text when the system gives none.
void GetTempDirectory(char* path, uint32_t capacity);
// SHGetFolderPathA(CSIDL_APPDATA): the user's application data folder,
// ending with a backslash; empty text when the system gives none.
void GetAppDataDirectory(char* path, uint32_t capacity);

// ---- Clock -----------------------------------------------------------------

// GetLocalTime: the date and time of the user's time zone, daylight saving
// included.
struct LocalTime {
    uint16_t Year;
    uint16_t Month; // 1..12
    uint16_t Day;   // 1..31
    uint16_t Hour;
    uint16_t Minute;
    uint16_t Second;
};
LocalTime GetLocalDateTime();

// ---- Registry --------------------------------------------------------------

// An open key, or one of the root keys (which need no closing); 0 is none.
using RegKey = uintptr_t;

// Numbered as the low bits of the root keys' handles (HKEY_CLASSES_ROOT is
// 0x80000000, HKEY_CURRENT_CONFIG 0x80000005).
enum class RegRoot : uint8_t {
    ClassesRoot = 0,
    CurrentUser = 1,
    LocalMachine = 2,
    Users = 3,
    CurrentConfig = 5
};

// Value types, with the registry's numbers.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;

// Registry results (Win32 error codes).
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorBadPathname = 161;
constexpr uint32_t kErrorMoreData = 234;

// The root key of the local registry.
RegKey RegistryRootKey(RegRoot root);
// RegConnectRegistryA: the root of another machine's registry, to be closed
// with RegistryCloseKey.
uint32_t RegistryConnect(const char* machine, RegRoot root, RegKey* remote);
// RegCreateKeyExA: no class, non-volatile, KEY_ALL_ACCESS, default security.
// Opens the key when it exists; fails when it may not be written.
uint32_t RegistryCreateKey(RegKey base, const char* subkey, RegKey* key);
// RegOpenKeyExA with MAXIMUM_ALLOWED: the key with whatever access the
// caller is allowed.
uint32_t RegistryOpenKey(RegKey base, const char* subkey, RegKey* key);
// RegOpenKeyExA with KEY_ALL_ACCESS: fails on a key that may not be written.
uint32_t RegistryOpenKeyForWriting(RegKey base, const char* subkey, RegKey* key);
// RegQueryValueExA. *size holds the room in `data` on entry and the value's
// size on return, also with kErrorMoreData, when `data` is left undefined;
// *type is set whenever the value exists. `data` may be null to learn both.
uint32_t RegistryQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data,
                            uint32_t* size);
// RegSetValueExA.
uint32_t RegistrySetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data,
                          uint32_t size);
// RegDeleteValueA.
uint32_t RegistryDeleteValue(RegKey key, const char* name);
void RegistryCloseKey(RegKey key);

// ---- Processes -------------------------------------------------------------

// GetCurrentProcessId.
uint32_t CurrentProcessId();

// The full path of the executable of the process that owns `window`, by
// GetModuleFileNameExA of PSAPI, which is loaded at run time from the system
// directory. False when PSAPI or the function cannot be had; otherwise true,
// with empty text when the process could not be asked.
bool ProcessImageOfWindow(int32_t window, char* path, uint32_t capacity);

} // namespace platform
