// What pelmora.exe gives the C++ runtime in place of its exception
// machinery. The program is built without exceptions, so a failure the
// library would throw for cannot be caught anywhere: the process ends at
// once, with an exit code that says which kind of failure it was. Linked
// into the program only; the test programs keep the library's own.

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

// The status codes Windows itself ends a process with for these causes.
constexpr UINT kExitOutOfMemory = 0xC0000017u;   // STATUS_NO_MEMORY
constexpr UINT kExitLibraryMisuse = 0xC0000417u; // STATUS_INVALID_CRUNTIME_PARAMETER

[[noreturn]] void EndOutOfMemory() {
    ExitProcess(kExitOutOfMemory);
}
[[noreturn]] void EndLibraryMisuse() {
    ExitProcess(kExitLibraryMisuse);
}

void* Allocate(std::size_t size) {
    return std::malloc(size != 0 ? size : 1);
}

void* AllocateOrEnd(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    EndOutOfMemory();
}

} // namespace

void* operator new(std::size_t size) {
    return AllocateOrEnd(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrEnd(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

// The library's throw hooks, which its containers and strings call.
namespace std {
void __throw_bad_alloc() {
    EndOutOfMemory();
}
void __throw_bad_array_new_length() {
    EndOutOfMemory();
}
void __throw_bad_exception() {
    EndLibraryMisuse();
}
void __throw_bad_cast() {
    EndLibraryMisuse();
}
void __throw_bad_typeid() {
    EndLibraryMisuse();
}
void __throw_logic_error(const char*) {
    EndLibraryMisuse();
}
void __throw_domain_error(const char*) {
    EndLibraryMisuse();
}
void __throw_invalid_argument(const char*) {
    EndLibraryMisuse();
}
void __throw_length_error(const char*) {
    EndLibraryMisuse();
}
void __throw_out_of_range(const char*) {
    EndLibraryMisuse();
}
void __throw_out_of_range_fmt(const char*, ...) {
    EndLibraryMisuse();
}
void __throw_runtime_error(const char*) {
    EndLibraryMisuse();
}
void __throw_range_error(const char*) {
    EndLibraryMisuse();
}
void __throw_overflow_error(const char*) {
    EndLibraryMisuse();
}
void __throw_underflow_error(const char*) {
    EndLibraryMisuse();
}

// The string's members made here, without exceptions, instead of taken
// from the library's prebuilt copy, which brings the whole unwinder with it.
template class basic_string<char>;
} // namespace std
