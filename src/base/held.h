#pragma once
// A global reached through a pointer the optimiser does not follow to its
// address: code that reads or writes many of its fields then reaches each a
// few bytes from one register, not at an address of its own that the exe
// must also relocate.

template <typename T> inline T& Held(T& object) {
    T* held = &object;
#if defined(__GNUC__)
    asm("" : "+r"(held));
#endif
    return *held;
}
