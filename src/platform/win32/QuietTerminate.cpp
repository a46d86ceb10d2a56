// The standard library's default terminate handler prints the uncaught exception's type to
// stderr, and for that it links a whole C++ name demangler and printf (some 40 KiB). A windowed
// program has no stderr to print to, so our programs end the same way without the message.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
