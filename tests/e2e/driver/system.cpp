// What the program finds around it: code pages, the temporary folder, a
// registry key's access.

#include "driver.h"

namespace driver {

bool CmdAcp(const Args&) {
    Record()
        .Add("acp", static_cast<long>(GetACP()))
        .Add("oemcp", static_cast<long>(GetOEMCP()))
        .Print();
    return true;
}

bool CmdTempPath(const Args&) {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    char longPath[MAX_PATH + 1] = {};
    if (GetLongPathNameA(path, longPath, sizeof longPath) == 0)
        lstrcpynA(longPath, path, sizeof longPath);
    char unixPath[MAX_PATH * 3] = {};
    // Wine's mapping of the DOS path to the Unix one, when it offers it.
    using WineGetUnixFileName = char*(CDECL*)(const wchar_t*);
    auto toUnix = reinterpret_cast<WineGetUnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix != nullptr) {
        wchar_t wide[MAX_PATH + 1] = {};
        MultiByteToWideChar(CP_ACP, 0, longPath, -1, wide, MAX_PATH);
        if (char* u = toUnix(wide)) {
            lstrcpynA(unixPath, u, sizeof unixPath);
            HeapFree(GetProcessHeap(), 0, u);
        }
    }
    Record()
        .Add("temp", Utf8FromCodePage(path, CP_ACP))
        .Add("long", Utf8FromCodePage(longPath, CP_ACP))
        .Add("unix", unixPath)
        .Print();
    return true;
}

// A key that everyone may read and nobody may write, as a machine key is for
// a standard user: its DACL replaced by one ACE, Everyone: KEY_READ.
bool CmdRegReadOnly(const Args& args) {
    if (!NeedArgs(args, 2, "reg-read-only HKLM|HKCU SUBKEY"))
        return false;
    HKEY root = args[1] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY key;
    LONG rc = RegOpenKeyExA(root, args[2].c_str(), 0, READ_CONTROL | WRITE_DAC, &key);
    if (rc != ERROR_SUCCESS)
        return Fail("RegOpenKeyExA %s: %ld", args[2].c_str(), rc);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    alignas(DWORD) BYTE aclBytes[256];
    auto* acl = reinterpret_cast<PACL>(aclBytes);
    SECURITY_DESCRIPTOR sd;
    const bool built = everyone != nullptr && InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
                       AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone) &&
                       InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
                       SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    rc = built ? RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd) : -1;
    if (everyone != nullptr)
        FreeSid(everyone);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return Fail("RegSetKeySecurity: %ld", rc);
    return true;
}

} // namespace driver
