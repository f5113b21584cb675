#pragma once
// Common Controls 6, the controls that take the system's visual styles.
//
// The program's manifest asks for them, but not for the whole process: the
// library is large, and the popup and the tray icon, which run all day, need
// none of it. Only the windows the user opens (settings, statistics,
// connections) and the message boxes and dialogs are made under the
// manifest, each inside a CommonControls scope.

#include <windows.h>

namespace win32 {

// The resource number of the manifest: not 1, which would bind Common
// Controls 6 to the whole process from its start.
constexpr WORD kCommonControlsManifest = 2;

// While one lives, the manifest's activation context is the thread's, so
// that the windows, message boxes and dialogs made meanwhile get the themed
// controls. The first scope of the run loads the library and registers its
// classes. Where the context cannot be had, the scope changes nothing and
// the controls are the system's plain ones.
class CommonControls {
  public:
    CommonControls();
    ~CommonControls();
    CommonControls(const CommonControls&) = delete;
    CommonControls& operator=(const CommonControls&) = delete;

  private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

} // namespace win32
