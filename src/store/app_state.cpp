/*
 * Holds the shared globals and reaches fields of AppState by byte offset and width, so tables can
 * drive loading and saving.
 */
#include "store/app_state.h"

#include <cstring>

AppState g_AppState{};
FadeRequest g_FadeRequest{};
uint8_t g_PopupHidden = 0;
std::atomic<int32_t> g_FadeBusy{0};
char g_TempDirPath[kTempDirRoom];
const char kSettingsKeyPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravenko_tz\\";

int64_t StateField(const AppState& state, uint16_t field, uint8_t width) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(&state) + field;
    if (width == 1)
        return *at;
    // Going through int32_t keeps the sign: a stored -1 widens to -1, not 4294967295.
    if (width == 4) {
        int32_t n;
        std::memcpy(&n, at, sizeof n);
        return n;
    }
    // Every other width reads 8 bytes, so callers must handle rows of width 0 themselves.
    int64_t n;
    std::memcpy(&n, at, sizeof n);
    return n;
}

void SetStateField(AppState& state, uint16_t field, uint8_t width, int64_t value) {
    // The low bytes of a number on a little-endian machine are its first ones.
    std::memcpy(reinterpret_cast<unsigned char*>(&state) + field, &value, width);
}
