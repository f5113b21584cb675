/*
 * Turns the setting's text into a ConnectionChoice and back, and matches system interface names
 * against the chosen ones. ParseConnections cuts the text at each "|" and hands the pieces to
 * AddItem, which trims and unquotes them, then sets a flag or stores a name. A refused text still
 * leaves a usable choice. FormatConnections puts the two words before the names, so the order of
 * the items read is not kept.
 */
#include "store/connections_setting.h"

#include "base/number_format.h"
#include "base/text_span.h"

#include <cstring>

const char kChoicePpp[] = "*ppp";
const char kChoiceMobile[] = "*mobile";

namespace {

// The second test refuses a mere beginning of the word: "*pp" matches three characters of "*ppp",
// but word[3] is "p", not the NUL.
bool IsWord(const char* begin, size_t length, const char* word) {
    return std::strncmp(begin, word, length) == 0 && word[length] == '\0';
}

// One item into the choice; false when it cannot be followed.
bool AddItem(const char* begin, const char* end, ConnectionChoice* choice, bool* any) {
    TrimBlanks(&begin, &end);
    // The length test keeps a lone quotation mark from serving as both ends. Quotes come off
    // before the words are compared, so a quoted "*ppp" is still the word.
    if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
        ++begin;
        --end;
        TrimBlanks(&begin, &end);
    }
    const size_t length = static_cast<size_t>(end - begin);
    if (length == 0)
        return true;
    *any = true;
    if (IsWord(begin, length, kChoicePpp)) {
        choice->Ppp = true;
        return true;
    }
    if (IsWord(begin, length, kChoiceMobile)) {
        choice->Mobile = true;
        return true;
    }
    if (begin[0] == '*' || length >= platform::kInterfaceNameRoom ||
        choice->NameCount == kMaxChosenNames)
        return false;
    char* name = choice->Names[choice->NameCount++];
    std::memcpy(name, begin, length);
    name[length] = '\0';
    return true;
}

// The item after the text there, "|" between them, cut short at the room.
void Append(char* text, size_t room, const char* item) {
    const size_t used = std::strlen(text);
    JoinText(text + used, room - used, used != 0 ? "|" : "", item, "");
}

// Items accepted before the failing one are dropped too; zeroing NameCount is enough, as names
// past it are not read.
void PppRuleAlone(ConnectionChoice* choice) {
    choice->Ppp = true;
    choice->Mobile = false;
    choice->NameCount = 0;
}

} // namespace

bool ParseConnections(const char* text, ConnectionChoice* choice) {
    choice->Ppp = false;
    choice->Mobile = false;
    choice->NameCount = 0;
    bool any = false;
    const char* item = text;
    for (const char* p = text;; ++p) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(*p) < 0x20 && *p != '\t' && *p != '\0') {
            PppRuleAlone(choice);
            return false;
        }
        // The closing NUL ends an item just as "|" does, so the last one goes through AddItem
        // before the loop stops.
        if (*p == '|' || *p == '\0') {
            if (!AddItem(item, p, choice, &any)) {
                PppRuleAlone(choice);
                return false;
            }
            if (*p == '\0')
                break;
            item = p + 1;
        }
    }
    if (!any)
        choice->Ppp = true; // nothing chosen: the PPP rule, as ever
    return true;
}

bool IsChosenName(const char* systemName, const char* name) {
    const char* end = systemName + std::strlen(systemName);
    TrimBlanks(&systemName, &end);
    const size_t length = static_cast<size_t>(end - systemName);
    return length != 0 && std::strlen(name) == length && std::memcmp(systemName, name, length) == 0;
}

void FormatConnections(const ConnectionChoice& choice, char* text, size_t room) {
    if (room == 0)
        return;
    // Append finds its place with strlen, so the text has to be ended before the first item.
    text[0] = '\0';
    if (choice.Ppp)
        Append(text, room, kChoicePpp);
    if (choice.Mobile)
        Append(text, room, kChoiceMobile);
    for (uint32_t i = 0; i < choice.NameCount; ++i)
        Append(text, room, choice.Names[i]);
}
