// The built-in pictures come out of the program's resources, through the Windows backend, with
// their sizes and their transparent bottom-left corner.
#include <gtest/gtest.h>

#include <memory>

#include "ResourceIds.h"
#include "ui/Application.h"
#include "ui/win32/Win32Backend.h"

namespace {

// Loads the built-in pictures by resource id through a real Windows backend and application, which
// the fixture creates anew for each test, and checks their size, their corner colour and the
// handling of an unknown id.
class UiResourcePictures : public ::testing::Test {
protected:
    // Declared before app, which is constructed from it: members are destroyed in reverse order,
    // so the backend outlives the application.
    std::unique_ptr<ui::Backend> backend = ui::win32::CreateBackend();
    ui::Application app{*backend};
};

TEST_F(UiResourcePictures, EveryPictureLoadsWithATransparentCorner) {
    const ui::Color magenta = ui::Rgb(255, 0, 255);
    for (const resources::PictureFile& entry : resources::kPictureFiles) {
        ui::Bitmap picture;
        ASSERT_TRUE(ui::LoadResourcePicture(entry.id, picture)) << entry.file;
        EXPECT_TRUE(picture.Width == 16 || picture.Width == 32) << entry.file;
        EXPECT_EQ(picture.Width, picture.Height) << entry.file;
        // Rows count from the top, so Height - 1 is the bottom one.
        EXPECT_EQ(picture.At(0, picture.Height - 1), magenta) << entry.file;
    }
    ui::Bitmap glyph;
    ASSERT_TRUE(ui::LoadResourcePicture(IDB_SUCHEN, glyph));
    EXPECT_EQ(glyph.Width, 32);
    ASSERT_TRUE(ui::LoadResourcePicture(IDB_WEITER, glyph));
    EXPECT_EQ(glyph.Width, 16);
}

TEST_F(UiResourcePictures, AnUnknownIdLeavesThePictureAlone) {
    ui::Bitmap picture;
    picture.Width = picture.Height = 1;
    // One white pixel serves as earlier content that a failed load must not replace.
    picture.Pixels = {ui::clWhite};
    EXPECT_FALSE(ui::LoadResourcePicture(9999, picture));
    EXPECT_EQ(picture.Width, 1);
}

}  // namespace
