#include "store/app_state.h"

AppState g_AppState{};
FadeRequest g_FadeRequest{};
uint8_t g_PopupHidden = 0;
std::atomic<int32_t> g_FadeBusy{0};
char g_TempDirPath[kTempDirRoom];
const char kSettingsKeyPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravenko_tz\\";
