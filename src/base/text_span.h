#pragma once
// Spans of text between two pointers, as the readers of the stored texts
// take them apart.

// Moves `begin` and `end` inward past the spaces and tabs at both ends.
inline void TrimBlanks(const char** begin, const char** end) {
    while (*begin < *end && (**begin == ' ' || **begin == '\t'))
        ++*begin;
    while (*end > *begin && ((*end)[-1] == ' ' || (*end)[-1] == '\t'))
        --*end;
}
