/* Another user's half of the folder race in the end-to-end tests: whenever the folder is the real
   one, it is moved aside, through the system as every Windows program's moves go (so a folder
   that a program holds open without delete sharing refuses it). The host puts a link in its
   place and moves it back, which Wine cannot do for a program.
   Usage: flipper FOLDER STOPFILE COUNTFILE; the counts ("moved N refused N") are rewritten as
   they change and once more at the end. */
#include <windows.h>
#include <stdio.h>

static void WriteCounts(const wchar_t* path, long moved, long refused) {
    char text[64];
    const int length = snprintf(text, sizeof text, "moved %ld refused %ld\n", moved, refused);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text, (DWORD)length, &written, NULL);
    CloseHandle(file);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    wchar_t aside[MAX_PATH];
    swprintf(aside, MAX_PATH, L"%ls.real", argv[1]);
    long moved = 0, refused = 0, written = -1;
    while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) {
        const DWORD attributes = GetFileAttributesW(argv[1]);
        const BOOL real = attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                          !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                          GetFileAttributesW(aside) == INVALID_FILE_ATTRIBUTES;
        if (real) {
            if (MoveFileExW(argv[1], aside, 0))
                ++moved;
            else
                ++refused;
        } else {
            Sleep(0);
        }
        if (moved + refused != written && (moved + refused) % 16 == 1) {
            WriteCounts(argv[3], moved, refused);
            written = moved + refused;
        }
    }
    WriteCounts(argv[3], moved, refused);
    return 0;
}
