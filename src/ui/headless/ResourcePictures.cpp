// Built-in pictures without a resource section: the same BMP files, read from the resources
// folder of the source tree.
#include "ui/headless/HeadlessBackend.h"

#include <cstdio>
#include <string>

#include "ResourceIds.h"

namespace ui::headless {

bool HeadlessBackend::LoadPicture(int id, Bitmap& bitmap) {
    for (const resources::PictureFile& picture : resources::kPictureFiles) {
        if (picture.id != id) continue;
        const std::string path = std::string(SETUP_RESOURCE_DIR) + "/" + picture.file;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        std::string data;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, got);
        std::fclose(file);
        return DecodeBmp(data, bitmap);
    }
    return false;
}

}  // namespace ui::headless
