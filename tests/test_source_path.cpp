// Names derived from source paths: extension test, base name, test bitmap name.
#include <gtest/gtest.h>

#include "files/SourcePath.h"

TEST(SourcePath, ExtensionTest) {
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/p/PIC.BMP", true},   {"/p/a.Bmp  \t", true}, {"/p/a.bmp\n", true}, {"/p/写真.bmp", true},
        {"/p/a.bm", false},     {"bmp", false},         {"", false},          {"/p/a.bmp.txt", false},
        {"/p/a.bmp ー", false}, {"/p/a.bmpx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasBmpExtension(c.path), c.accepted) << c.path;
}

TEST(SourcePath, OutputNames) {
    const struct {
        const char* path;
        const char* base;
        const char* testBitmap;
    } cases[] = {
        {"/pics/Title.BMP", "/pics/Title", "/pics/TEST_Title.bmp"},
        {"/pics/a.b.bmp", "/pics/a.b", "/pics/TEST_a.b.bmp"},
        {"PIC.Bmp", "PIC", "TEST_PIC.bmp"},
        // Trailing blanks are not part of the name the outputs are made from.
        {"/pics/a.Bmp   ", "/pics/a", "/pics/TEST_a.bmp"},
        // Multibyte UTF-8 folder and file names stay whole.
        {"/写真/絵.bmp", "/写真/絵", "/写真/TEST_絵.bmp"},
        // Other pictures: the last extension goes, whatever its length.
        {"/pics/title.png", "/pics/title", "/pics/TEST_title.bmp"},
        {"/pics/photo.JPEG ", "/pics/photo", "/pics/TEST_photo.bmp"},
        {"/pics.d/a.b.gif", "/pics.d/a.b", "/pics.d/TEST_a.b.bmp"},
        // No extension, a folder's dot, or a name that only starts with a dot: kept whole.
        {"/pics/title", "/pics/title", "/pics/TEST_title.bmp"},
        {"/pics.d/title", "/pics.d/title", "/pics.d/TEST_title.bmp"},
        {"/pics/.png", "/pics/.png", "/pics/TEST_.png.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(TestBitmapName(c.path), c.testBitmap) << c.path;
    }
}
