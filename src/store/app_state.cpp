#include "store/app_state.h"

AppState g_AppState{};
FadeRequest g_FadeRequest{};
uint8_t PopupHidden = 0;
std::atomic<int32_t> FadeBusy{0};
std::string TempDirPath;
const char SettingsKeyPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravenko_tz\\";
