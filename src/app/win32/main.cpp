// The process entry: start-up, the event loop, the shut-down. The program
// takes nothing from its command line and ends through EndProgram, but for a
// second copy, which ends at once.

#include "app/win32/event_loop.h"
#include "app/win32/one_copy.h"
#include "app/win32/start_up.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/system_library.h"

#include <windows.h>

// The executable's entry, in place of the C run-time's start-up, which does
// much the program has no use for: it has no thread-local data, no data
// imported from a DLL, no signal handlers and no use of its arguments, its
// show command, its environment or stdio. What is left is done here, in the
// run-time's order.
extern "C" {
// The static constructors' table, which the toolchain's linker script lays
// out: -1, the constructors, 0.
extern void (*__CTOR_LIST__[])();
__declspec(dllimport) void __cdecl __set_app_type(int);

// The compiler hands the static objects' destructors to atexit. The process
// ends through ExitProcess, EndProgram's or the entry's, which runs none of
// them: what they would give back is memory, and the system takes that
// back with the process. So nothing is registered. Kept under its own name
// through the optimisation at the link, whose code is what calls it.
__attribute__((used, externally_visible)) int __cdecl atexit(void(__cdecl*)()) {
    return 0;
}
}

// Named to the linker as the image's entry; the program is optimised as a
// whole, so the entry says that it is reached from outside.
extern "C" [[noreturn]] __attribute__((force_align_arg_pointer, externally_visible)) void
PelmoraEntry() {
    // msvcrt reports a fatal error of its own in a message box, as it does
    // for any windowed program.
    constexpr int kWindowedApp = 2;
    __set_app_type(kWindowedApp);
    // The x87 unit in its initial state (64-bit precision, every exception
    // masked), which the program's arithmetic has always run in.
    __asm__ volatile("fninit");
    // The static constructors, the last first.
    int last = 1;
    while (__CTOR_LIST__[last] != nullptr)
        ++last;
    while (--last > 0)
        __CTOR_LIST__[last]();

    // Before anything loads a library: what the system's DLLs load later by
    // bare name (the theme libraries of the common controls, say) then comes
    // from the system directory, not from beside the program.
    win32::KeepLibrarySearchInSystemDirectory();
    // Before any window: the manifest the program carries is not the
    // process's own (the common controls' activation context reads it), so
    // Windows never sees the scale awareness it declares; the program
    // declares it to Windows itself.
    win32::DeclareScaleAwareness();
    // A second copy would count the same traffic again and save over the
    // first one's totals: it shows the running copy's popup instead.
    if (!TakeOneCopyLock()) {
        AskRunningCopyToShowPopup();
        ExitProcess(0);
    }
    StartUp();
    RunEventLoop();
    ShutDown();
}
