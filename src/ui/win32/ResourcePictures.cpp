// Pictures built into the program: the BMP files of the resource script, found by id.
#include "ui/win32/ResourcePictures.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace ui::win32 {

namespace {

// The bytes of a resource of the running program, or nullptr.
const char* FindBytes(int id, LPCWSTR type, DWORD& size) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    size = SizeofResource(module, found);
    return loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
}

// A BITMAP resource is a BMP file without its 14-byte file header.
std::string WithFileHeader(const char* dib, DWORD size) {
    if (size < sizeof(BITMAPINFOHEADER)) return {};
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    DWORD colors = header.biClrUsed;
    if (colors == 0 && header.biBitCount <= 8) colors = 1u << header.biBitCount;
    DWORD offset = 14 + header.biSize + colors * 4;
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) offset += 12;
    std::string file(14, '\0');
    const DWORD total = 14 + size;
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(&file[2], &total, 4);
    std::memcpy(&file[10], &offset, 4);
    file.append(dib, size);
    return file;
}

}  // namespace

bool LoadResourcePicture(int id, Bitmap& bitmap) {
    DWORD size = 0;
    if (const char* bytes = FindBytes(id, MAKEINTRESOURCEW(10) /* RT_RCDATA */, size))
        return DecodeBmp(std::string(bytes, size), bitmap);
    if (const char* dib = FindBytes(id, MAKEINTRESOURCEW(2) /* RT_BITMAP */, size))
        return DecodeBmp(WithFileHeader(dib, size), bitmap);
    return false;
}

}  // namespace ui::win32
