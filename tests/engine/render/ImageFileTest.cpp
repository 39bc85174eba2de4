/*
 * Writes a small image as PNG, reads it back and compares the bytes, then feeds in bad input to
 * check that each call fails.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"

using namespace eng;

TEST(ImageFile, PngRoundTripKeepsRowsBottomUpAndBadBytesFailClearly) {
    CpuImage img;
    img.width = 3;
    img.height = 2;
    // Six pixels of four bytes, no two alike, so flipped or swapped rows would show. The colour
    // under alpha 0 must survive too, which rules out premultiplying.
    img.rgba = {255, 0, 0, 255, 0,   255, 0,   255, 0, 0, 255, 255, // bottom row
                9,   9, 9, 128, 200, 200, 200, 0,   1, 2, 3,   4};  // top row
    std::string path = ::testing::TempDir() + "/image_file_test.png", error;
    ASSERT_TRUE(ImageFile::WritePng(path, img, &error)) << error;
    CpuImage back;
    ASSERT_TRUE(ImageFile::Read(path, back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);

    EXPECT_FALSE(ImageFile::Decode("not a picture", "sprites/x.png", back, &error));
    // The name passed to Decode serves as a label in the message, which must start with this
    // prefix.
    EXPECT_EQ(error.rfind("Cannot read image sprites/x.png: ", 0), 0u) << error;
    EXPECT_FALSE(ImageFile::Read(::testing::TempDir() + "/missing.png", back, &error));
    // Four by four pixels would need 64 bytes, but rgba is empty, so WritePng must refuse instead
    // of reading past the end.
    CpuImage broken;
    broken.width = 4;
    broken.height = 4; // no pixels
    EXPECT_FALSE(ImageFile::WritePng(path, broken, &error));
}
