#include "platform/win32/common_controls.h"

#include "platform/win32/system_library.h"

#include <commctrl.h>

namespace win32 {

namespace {

HANDLE g_Context = nullptr; // set when first asked
bool g_ContextAsked = false;
bool g_Registered = false;

// The activation context of the program's own manifest, made once.
HANDLE ManifestContext() {
    if (!g_ContextAsked) {
        g_ContextAsked = true;
        char self[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
        ACTCTXA request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
        request.hModule = GetModuleHandleA(nullptr);
        request.lpResourceName = MAKEINTRESOURCEA(kCommonControlsManifest);
        // Windows XP wants the file's path beside its module handle.
        request.lpSource = n > 0 && n < MAX_PATH ? self : nullptr;
        g_Context = CreateActCtxA(&request);
    }
    return g_Context;
}

// Loads the library the active context names and registers its classes.
// The bare name is asked for only when the context sends it to the
// side-by-side assembly; otherwise the system directory's copy is taken.
void RegisterClasses() {
    if (g_Registered)
        return;
    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    const bool sideBySide =
        FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                 "comctl32.dll", &found) != FALSE;
    HMODULE library = sideBySide ? LoadLibraryA("comctl32.dll") : LoadSystemLibrary("comctl32.dll");
    if (library == nullptr)
        return;
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = reinterpret_cast<InitFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    // Kept loaded for the run: the windows made with it live on.
    g_Registered = init != nullptr && init(&classes) != FALSE;
}

} // namespace

CommonControls::CommonControls() {
    HANDLE context = ManifestContext();
    if (context != INVALID_HANDLE_VALUE)
        active_ = ActivateActCtx(context, &cookie_) != FALSE;
    RegisterClasses();
}

CommonControls::~CommonControls() {
    if (active_)
        DeactivateActCtx(0, cookie_);
}

} // namespace win32
