#include "app/win32/images.h"

#include "platform/platform.h"
#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "resource_ids.h"
#include "ui/icon_file.h"

#include <windows.h>

namespace {

constexpr int8_t kImageNumbers[] = {
    // a byte each keeps the table small; the order of the entries of the
    // images' icon file (tools/icongen's BUNDLED)
    platform::kImageConnected, platform::kImageDisconnected, platform::kImageStatistics,
    platform::kImageSettings,  platform::kImageExit,         platform::kImageSave,
    platform::kImageAbout,     platform::kImageConnections,
};

constexpr DWORD kIconFormatVersion = 0x00030000;

HICON LoadImageNumber(HINSTANCE instance, int32_t number) {
    // The images are the entries of one icon file, in kImageNumbers' order.
    uint32_t index = 0;
    while (index < sizeof kImageNumbers && kImageNumbers[index] != number)
        ++index;
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_IMAGES), RT_RCDATA);
    if (found == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* file =
        static_cast<const uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    IconImage image{};
    if (!FindIconImage(file, SizeofResource(instance, found), &image, index))
        return nullptr;
    // Above 100% the images are used at the small icons' size of the scale:
    // resampled smoothly once here, not stretched at every drawing. The tray
    // icon's two are drawn at the tray's size by the tray icon itself.
    static uint8_t scaled[kScaledIconRoom];
    const int32_t side = win32::Scaled(image.Width);
    if (side != image.Width && number != platform::kImageConnected &&
        number != platform::kImageDisconnected) {
        const uint32_t length = ScaleIconImage(image, side, scaled);
        if (length != 0)
            image = IconImage{scaled, length, side, side, 32};
    }
    auto* bits = const_cast<PBYTE>(image.Data);
    HICON icon = CreateIconFromResourceEx(bits, image.Length, TRUE, kIconFormatVersion, image.Width,
                                          image.Height, LR_DEFAULTCOLOR);
    if (icon == nullptr && image.BitCount != 16)
        icon = CreateIconFromResource(bits, image.Length, TRUE, kIconFormatVersion);
    return icon;
}

} // namespace

void LoadImages() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    for (int32_t number : kImageNumbers)
        win32::RegisterImage(number, LoadImageNumber(instance, number));
}

HICON LoadImageAtScale(int32_t number) {
    return LoadImageNumber(GetModuleHandleA(nullptr), number);
}
