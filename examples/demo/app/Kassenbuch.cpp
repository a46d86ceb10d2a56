// The demo product's program: a window that says what it is and which document it was given.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::string text = "Kassenbuch 1.0 - das Demo-Programm der Muster GmbH.";
    if (commandLine && *commandLine) text += std::string("\r\n\r\nDokument: ") + commandLine;
    MessageBoxA(nullptr, text.c_str(), "Kassenbuch", MB_OK | MB_ICONINFORMATION);
    return 0;
}
