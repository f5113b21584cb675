// Command arguments: numbers, message and style names, usage checks.

#include "driver.h"

#include <cstdlib>

namespace driver {

// Base 0 lets strtoll choose the radix from the prefix: "16" is 16, "0x10" is 16 and "010" is 8.
// The whole string must be consumed, so "12ms" fails, and *value is left untouched on failure.
bool ParseNumber(const std::string& text, long long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long long v = strtoll(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0')
        return false;
    *value = v;
    return true;
}

namespace {

struct NamedNumber {
    const char* Name;
    long Value;
};

// The style casts are there because a braced initialiser rejects narrowing to long. WS_POPUP
// becomes negative in a 32-bit long, but its low 32 bits still hold the style.
constexpr NamedNumber kMessageNames[] = {
    {"WM_NULL", WM_NULL},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_QUERYENDSESSION", WM_QUERYENDSESSION},
    {"WM_ENDSESSION", WM_ENDSESSION},
    {"WM_POWERBROADCAST", WM_POWERBROADCAST},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {"WM_TIMER", WM_TIMER},
    {"WM_HSCROLL", WM_HSCROLL},
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
    {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
    {"WM_RBUTTONUP", WM_RBUTTONUP},
    {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK},
    {"WM_CANCELMODE", WM_CANCELMODE},
    {"WM_USER", WM_USER},
    {"WM_APP", WM_APP},
    {"NIN_BALLOONSHOW", WM_USER + 2},
    {"NIN_BALLOONHIDE", WM_USER + 3},
    {"NIN_BALLOONTIMEOUT", WM_USER + 4},
    {"NIN_BALLOONUSERCLICK", WM_USER + 5},
    {"BM_CLICK", BM_CLICK},
    {"SC_CLOSE", SC_CLOSE},
    {"WS_CAPTION", static_cast<long>(WS_CAPTION)},
    {"WS_SYSMENU", static_cast<long>(WS_SYSMENU)},
    {"WS_POPUP", static_cast<long>(WS_POPUP)},
    {"SW_HIDE", SW_HIDE},
    {"SW_SHOW", SW_SHOW},
    {"SW_SHOWNA", SW_SHOWNA},
    {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE},
    {"SW_SHOWNORMAL", SW_SHOWNORMAL},
};

bool ParseTerm(const std::string& text, long long* value) {
    if (ParseNumber(text, value))
        return true;
    // The search starts at 1, so a sign in first place never splits the term. "WM_USER+100" gives
    // the name "WM_USER" and the offset 100, hence 1024 + 100 = 1124.
    size_t split = text.find_first_of("+-", 1);
    std::string name = text.substr(0, split);
    long long offset = 0;
    if (split != std::string::npos) {
        // The offset must be a plain number, so "WM_USER+1+2" fails here on "1+2".
        if (!ParseNumber(text.substr(split + 1), &offset))
            return false;
        if (text[split] == '-')
            offset = -offset;
    }
    for (const NamedNumber& n : kMessageNames) {
        if (name == n.Name) {
            *value = n.Value + offset;
            return true;
        }
    }
    return false;
}

} // namespace

// A number: decimal, 0x hex, a name, NAME+N / NAME-N, or terms joined by |.
bool ParseValue(const std::string& text, long long* value) {
    size_t bar = text.find('|');
    if (bar == std::string::npos)
        return ParseTerm(text, value);
    long long left = 0, right = 0;
    // The first term is split off and the rest handled by recursion, so offsets bind tighter than
    // the bar: "WM_USER+1|4" is 1025 | 4 = 1029. An empty term, as in "1|", fails the whole value.
    if (!ParseTerm(text.substr(0, bar), &left) || !ParseValue(text.substr(bar + 1), &right))
        return false;
    *value = left | right;
    return true;
}

bool ArgValue(const Args& args, size_t index, long long* value, long long fallback) {
    // The fallback stands in only for an absent argument; one that is present but malformed, even
    // empty, is reported as a failure.
    if (index >= args.size()) {
        *value = fallback;
        return true;
    }
    if (!ParseValue(args[index], value))
        return Fail("not a number: %s", args[index].c_str());
    return true;
}

bool NeedArgs(const Args& args, size_t count, const char* usage) {
    // args[0] is the command's name, hence the extra one: a count of 2 needs three entries, after
    // which callers index args[1] and args[2] unchecked.
    if (args.size() < count + 1)
        return Fail("usage: %s", usage);
    return true;
}

} // namespace driver
