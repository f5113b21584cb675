// Messages and keys posted or sent to a window.

#include "driver.h"

namespace driver {

namespace {

bool MessageArgs(const Args& args, const char* usage, HWND* w, long long* message,
                 long long* wParam, long long* lParam) {
    if (!NeedArgs(args, 2, usage))
        return false;
    *w = ResolveWindow(args[1]);
    if (*w == nullptr)
        return false;
    if (!ParseValue(args[2], message))
        return Fail("not a message: %s", args[2].c_str());
    return ArgValue(args, 3, wParam, 0) && ArgValue(args, 4, lParam, 0);
}

} // namespace

bool CmdPost(const Args& args) {
    HWND w = nullptr;
    long long message = 0, wParam = 0, lParam = 0;
    if (!MessageArgs(args, "post WIN MSG [WPARAM] [LPARAM]", &w, &message, &wParam, &lParam))
        return false;
    if (!PostMessageA(w, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                      static_cast<LPARAM>(lParam)))
        return Fail("PostMessage failed (error %lu)", GetLastError());
    return true;
}

// Posted keys carry no key state of their own: the thread that reads them
// asks GetKeyState. So the driver shares WIN's thread input for a moment and
// holds Shift down in it while the posted key is taken.
bool CmdShiftKey(const Args& args) {
    long long key = 0;
    if (!NeedArgs(args, 2, "shift-key WIN VK") || !ArgValue(args, 2, &key, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    const DWORD self = GetCurrentThreadId();
    const DWORD target = GetWindowThreadProcessId(w, nullptr);
    if (!AttachThreadInput(self, target, TRUE))
        return Fail("AttachThreadInput failed (error %lu)", GetLastError());
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(w, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageA(w, WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
    Sleep(300);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(self, target, FALSE);
    return true;
}

bool CmdSend(const Args& args) {
    HWND w = nullptr;
    long long message = 0, wParam = 0, lParam = 0, timeout = 0;
    if (!MessageArgs(args, "send WIN MSG [WPARAM] [LPARAM] [TIMEOUT_MS]", &w, &message, &wParam,
                     &lParam) ||
        !ArgValue(args, 5, &timeout, 5000))
        return false;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                             static_cast<LPARAM>(lParam), SMTO_NORMAL, static_cast<UINT>(timeout),
                             &result))
        return Fail("SendMessage failed or timed out (error %lu)", GetLastError());
    Record().Add("result", static_cast<long>(result)).Print();
    return true;
}

// WM_COMMAND with a menu item or accelerator number (lParam 0).
bool CmdCommand(const Args& args) {
    long long id = 0, code = 0;
    if (!NeedArgs(args, 2, "command WIN ID [CODE]") || !ArgValue(args, 2, &id, 0) ||
        !ArgValue(args, 3, &code, 0))
        return false;
    HWND w = ResolveWindow(args[1]);
    if (w == nullptr)
        return false;
    if (!PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, code), 0))
        return Fail("PostMessage failed (error %lu)", GetLastError());
    return true;
}

} // namespace driver
