// Linked into the programs we ship only: the standard library's failure paths without the parts
// such a program never shows, which would otherwise come along whole (the size test watches it).
//
// The default terminate handler prints the uncaught exception's type to stderr, and for that it
// links a whole C++ name demangler and printf (some 40 KiB). A windowed program has no stderr to
// print to, so our programs end the same way without the message.
//
// The containers report a misuse (an index out of range, a length too large) through the
// functions below. The library's own versions throw std::logic_error and its kin, which keep
// their message in a copy-on-write string and bring a second string implementation (some
// 25 KiB). Ours throw platform::Error with the same message, caught where std::exception is;
// the memory failures throw the standard types as before. Every function of the library's file
// is defined, so that no reference can bring it in beside these.
#include <windows.h>
#include <bits/functexcept.h>

#include <cstdlib>
#include <new>
#include <typeinfo>

#include "platform/PlatformError.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { throw platform::Error(what); }
void __throw_domain_error(const char* what) { throw platform::Error(what); }
void __throw_invalid_argument(const char* what) { throw platform::Error(what); }
void __throw_length_error(const char* what) { throw platform::Error(what); }
void __throw_out_of_range(const char* what) { throw platform::Error(what); }
// The message keeps its printf conversions: formatting it would link printf's engine.
void __throw_out_of_range_fmt(const char* format, ...) { throw platform::Error(format); }
void __throw_runtime_error(const char* what) { throw platform::Error(what); }
void __throw_range_error(const char* what) { throw platform::Error(what); }
void __throw_overflow_error(const char* what) { throw platform::Error(what); }
void __throw_underflow_error(const char* what) { throw platform::Error(what); }

}  // namespace std

// The exceptions in flight, which the library keeps per thread through emulated thread-local
// storage (its key, its lock and its allocator, some 2 KiB). The programs we ship run on one
// thread, so one record serves. Its layout is the C++ ABI's: the innermost caught exception,
// then the count of uncaught ones. The thread that first throws owns it; an exception on any
// other thread would corrupt it, so the program stops at once instead.
namespace {

struct ExceptionGlobals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

ExceptionGlobals exceptionGlobals;
volatile LONG owningThread;  // thread ids are never 0

void* OwnedExceptionGlobals() noexcept {
    const LONG thread = static_cast<LONG>(GetCurrentThreadId());
    const LONG owner = InterlockedCompareExchange(&owningThread, thread, 0);
    if (owner && owner != thread) std::abort();
    return &exceptionGlobals;
}

}  // namespace

extern "C" void* __cxa_get_globals() noexcept { return OwnedExceptionGlobals(); }
extern "C" void* __cxa_get_globals_fast() noexcept { return OwnedExceptionGlobals(); }

// The start-up code applies the linker's pseudo-relocations, which only data taken from a DLL
// without an import declaration needs. Our programs have none, so the routine and the section
// lookup it brings (some 2.5 KiB) stay out. Should one ever appear, the program stops at once
// instead of running with an address left unset.
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST__[];
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST_END__[];

extern "C" void _pei386_runtime_relocator() {
    char* begin = __RUNTIME_PSEUDO_RELOC_LIST__;
    char* end = __RUNTIME_PSEUDO_RELOC_LIST_END__;
    // Two symbols the linker may place at one address: compared as the linker left them.
    __asm__("" : "+r"(begin), "+r"(end));
    if (begin != end) std::abort();
}
