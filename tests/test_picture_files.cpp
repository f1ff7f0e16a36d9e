// What counts as a picture, and the pictures a folder holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/PictureFiles.h"
#include "support/TestBitmaps.h"

namespace {

TEST(PictureFiles, NamesTakenAsPictures) {
    const struct {
        const char* name;
        bool picture;
    } cases[] = {
        {"/a/b.bmp", true}, {"/a/B.BMP", true},      {"写真.Bmp", true},  {"/a/b.bmp  ", true},
        {"/a/b.png", true}, {"/a/b.JPG", true},      {"/a/b.jpeg", true}, {"/a/b.Gif", true},
        {"/a/bmp", false},  {"/a/b.bmp.txt", false}, {"", false},         {"/a/b.bm", false},
        {"/a/.bmp", true},  {"/a/b.tiff", false},    {"/a.png/b", false}, {"/a/b.pngx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPictureName(c.name), c.picture) << c.name;
}

// Only the pictures directly in the folder, sorted; folders named like
// pictures, other files and what lies in sub-folders are left out.
TEST(PictureFiles, PicturesDirectlyInAFolder) {
    testbmp::ScratchDir dir;
    for (const char* name : {"c.bmp", "a.BMP", "b.txt", "b.bmp", "d.png", "e.jpg"})
        testbmp::WriteFile(dir / name, {'x'});
    std::filesystem::create_directory(dir / "inner.bmp");
    testbmp::WriteFile(dir / "inner.bmp" / "deep.bmp", {'x'});
    const std::vector<std::string> expected = {(dir / "a.BMP").string(), (dir / "b.bmp").string(),
                                               (dir / "c.bmp").string(), (dir / "d.png").string(),
                                               (dir / "e.jpg").string()};
    EXPECT_EQ(PicturesInFolder(dir.path().string(), 100), expected);
    EXPECT_EQ(PicturesInFolder(dir.path().string(), 2).size(), 2u);
    EXPECT_TRUE(PicturesInFolder((dir / "missing").string(), 100).empty());
    EXPECT_TRUE(PicturesInFolder((dir / "c.bmp").string(), 100).empty());
}

// A folder among dropped paths gives way to its pictures; files of any kind
// and paths that do not exist stay where they were; the limit holds.
TEST(PictureFiles, FoldersAmongPathsGiveTheirPictures) {
    testbmp::ScratchDir dir;
    std::filesystem::create_directory(dir / "shots");
    for (const char* name : {"shots/b.bmp", "shots/a.bmp", "shots/notes.txt"}) testbmp::WriteFile(dir / name, {'x'});
    const std::string notes = (dir / "notes.txt").string();
    const std::string missing = (dir / "missing.bmp").string();
    const std::vector<std::string> expected = {notes, (dir / "shots/a.bmp").string(), (dir / "shots/b.bmp").string(),
                                               missing};
    EXPECT_EQ(PicturesAmong({notes, (dir / "shots").string(), missing}, 100), expected);
    EXPECT_EQ(PicturesAmong({notes, (dir / "shots").string(), missing}, 2),
              (std::vector<std::string>{expected[0], expected[1]}));
    EXPECT_TRUE(PicturesAmong({(dir / "shots").string()}, 0).empty());
}

}  // namespace
