// Linked as the shipped programs are: an exception on a second thread must stop the program at
// once, since their one record of exceptions in flight belongs to the thread that threw first.
#include <windows.h>

#include <cstdio>

namespace {

bool ThrowAndCatch() {
    try {
        throw 1;
    } catch (int) {
        return true;
    }
}

DWORD WINAPI SecondThread(void*) {
    if (ThrowAndCatch()) std::puts("second thread: caught");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main() {
    if (ThrowAndCatch()) std::puts("first thread: caught");
    std::fflush(stdout);
    HANDLE thread = CreateThread(nullptr, 0, SecondThread, nullptr, 0, nullptr);
    if (thread) WaitForSingleObject(thread, 10000);
    std::puts("not stopped");
    return 0;
}
