// SPDX-License-Identifier: MIT
// Screenshots without a display: the pictures folder read from user-dirs.dirs, the file names,
// files written whole or not at all, and the PNG bytes.
#include "screenshot/picturesFolder.h"
#include "screenshot/pngEncoding.h"
#include "screenshot/shotFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<unsigned char> fileBytes(const std::string& path)
{
    // A missing file reads as an empty vector, the same as an empty file. The tests therefore
    // compare with contents that are never empty, so that a file that was not written shows up.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk when the caller goes on. An existing file is cut to nothing first.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    // The iterator leaves out only the dot entries, so hidden files are listed too and a leftover
    // temporary file fails the comparison. Its order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder of its own for each test.
class ShotFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name goes into the path, so tests of this fixture do not meet in one
        // folder.
        folder = ::testing::TempDir() + "skyvarn-shots-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run that never reached TearDown may have left; mkdir would fail
        // on an existing folder.
        std::filesystem::remove_all(folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    // Removes links themselves and not what they point to, which matters because some tests leave
    // links to devices in here.
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

const std::tm newYearsEve = [] {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 11 is December. Hour, minute and second
    // have one digit each, to show that the file name pads them: 090507.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}();

TEST(PicturesFolder, ReadsTheLinesTheDesktopWritesAndNoOthers)
{
    const char* home = "/home/ada";
    struct Case {
        const char* text;
        const char* home;
        const char* folder; // nullptr: none named
    };
    // The rules the rows pin down: $HOME is replaced only at the start and only by an absolute
    // home, while an absolute path needs no home at all. A closing slash is dropped unless it is
    // the whole path. The last usable line wins, and a bad line after a good one does not undo it.
    // The value must stand between two quotes, and the name must match in full, so
    // XDG_PICTURES_DIRS and $HOMEX do not count.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home, "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"", home, "/srv/shots"},
        {"XDG_PICTURES_DIR=\"$HOME\"", home, "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", home, "/home/ada"},
        {"XDG_PICTURES_DIR=\"/srv/shots/\"", home, "/srv/shots"},
        {"XDG_PICTURES_DIR=\"/\"", home, "/"},
        // The file as xdg-user-dirs-update writes it: a comment, then one line per folder.
        {"# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
         "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
         home, "/home/ada/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", home, "/home/ada/New"},
        {"XDG_PICTURES_DIR=\"$HOME/Good\"\nXDG_PICTURES_DIR=\"Bad\"\n", home, "/home/ada/Good"},
        {"  XDG_PICTURES_DIR = \"$HOME/P\"", home, "/home/ada/P"},
        {"XDG_PICTURES_DIR=\"$HOME/My Pictures\"\r\n", home, "/home/ada/My Pictures"},
        // Shell escapes inside the quotes; any other backslash stays.
        {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\\\\c\\$d\\`e\\nf\"", home, "/home/ada/a\"b\\c$d`e\\nf"},
        {"XDG_PICTURES_DIR=\"$HOME/\\$HOME\"", home, "/home/ada/$HOME"},
        {"XDG_PICTURES_DIR=\"$HOME/P\"", nullptr, nullptr},
        {"XDG_PICTURES_DIR=\"$HOME/P\"", "", nullptr},
        {"XDG_PICTURES_DIR=\"$HOME/P\"", "relative", nullptr},
        {"XDG_PICTURES_DIR=\"/srv/shots\"", nullptr, "/srv/shots"},
        {"XDG_PICTURES_DIR=\"Pictures\"", home, nullptr},
        {"XDG_PICTURES_DIR=\"$HOMEX/P\"", home, nullptr},
        {"XDG_PICTURES_DIR=\"$HOME/P", home, nullptr},
        {"XDG_PICTURES_DIR=$HOME/P", home, nullptr},
        {"XDG_PICTURES_DIRS=\"/srv/shots\"", home, nullptr},
        {"# XDG_PICTURES_DIR=\"/srv/shots\"", home, nullptr},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", home, nullptr},
        {"", home, nullptr},
    };
    for (const Case& c : cases) {
        // A null home is swapped for a word here, since appending a null pointer to a std::string
        // is undefined.
        SCOPED_TRACE(std::string(c.text) + " with HOME " + (c.home ? c.home : "unset"));
        const std::optional<std::string> folder = picturesFolderIn(c.text, c.home);
        if (c.folder)
            EXPECT_EQ(folder, std::optional<std::string>(c.folder));
        else
            EXPECT_EQ(folder, std::nullopt);
    }
}

TEST(PicturesFolder, ConfigurationFolderFromTheEnvironment)
{
    // An absolute configuration folder comes first. One that is unset, empty or relative counts as
    // not given and falls back to .config in the home, which must be absolute as well. With
    // neither, the result is empty.
    EXPECT_EQ(userDirsFile("/cfg", "/home/ada"), "/cfg/user-dirs.dirs");
    EXPECT_EQ(userDirsFile(nullptr, "/home/ada"), "/home/ada/.config/user-dirs.dirs");
    EXPECT_EQ(userDirsFile("", "/home/ada"), "/home/ada/.config/user-dirs.dirs");
    EXPECT_EQ(userDirsFile("cfg", "/home/ada"), "/home/ada/.config/user-dirs.dirs");
    EXPECT_EQ(userDirsFile(nullptr, nullptr), "");
    EXPECT_EQ(userDirsFile("cfg", "home"), "");
}

TEST_F(ShotFolder, PicturesFolderOnlyWhenItExists)
{
    const std::string pictures = folder + "/Pictures";
    writeText(folder + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    // The folder is named in the file but not there yet, so the answer is empty. The same call
    // succeeds after the mkdir, which shows that existence is looked up at each call.
    EXPECT_EQ(shotFolder(folder.c_str(), folder.c_str()), "");
    ASSERT_EQ(mkdir(pictures.c_str(), 0755), 0);
    EXPECT_EQ(shotFolder(folder.c_str(), folder.c_str()), pictures);
    // The home is good, but the configuration folder holds no user-dirs.dirs: Pictures is not
    // guessed from the home.
    EXPECT_EQ(shotFolder((folder + "/elsewhere").c_str(), folder.c_str()), "");
    // A file where the folder should be is no folder.
    writeText(folder + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/user-dirs.dirs\"\n");
    EXPECT_EQ(shotFolder(folder.c_str(), folder.c_str()), "");
}

TEST_F(ShotFolder, UserDirsThatIsNoRegularFileIsNotRead)
{
    const std::string config = folder + "/config";
    ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((config + "/user-dirs.dirs").c_str(), 0755), 0);
    EXPECT_EQ(shotFolder(config.c_str(), folder.c_str()), "");
    // The name has to be free again, because symlink does not replace an existing entry.
    ASSERT_EQ(rmdir((config + "/user-dirs.dirs").c_str()), 0);
    // Read to its end, this would never end.
    ASSERT_EQ(symlink("/dev/zero", (config + "/user-dirs.dirs").c_str()), 0);
    EXPECT_EQ(shotFolder(config.c_str(), folder.c_str()), "");
}

TEST(ShotFileName, StampOfTheSecondWithTheCopyFromTheSecondOn)
{
    // Copy numbers start at 1 and the first copy carries no number, so the usual shot has the
    // plain name.
    EXPECT_EQ(shotFileName(newYearsEve, 1), "skyvarn-20261231-090507.png");
    EXPECT_EQ(shotFileName(newYearsEve, 2), "skyvarn-20261231-090507-2.png");
    EXPECT_EQ(shotFileName(newYearsEve, 13), "skyvarn-20261231-090507-13.png");
}

TEST_F(ShotFolder, NewShotsOfOneSecondNeverWriteOverAFile)
{
    const std::vector<unsigned char> first = {1, 2, 3}, second = {4, 5}, third = {6};
    // Three shots with the same stamp: the first takes the plain name, the second -2, and the
    // third finds -3 taken and goes on to -4.
    const SavedShot a = saveNewShot(folder, newYearsEve, first);
    const SavedShot b = saveNewShot(folder, newYearsEve, second);
    // A name taken by anything, even a folder, is passed over.
    ASSERT_EQ(mkdir((folder + "/skyvarn-20261231-090507-3.png").c_str(), 0755), 0);
    const SavedShot c = saveNewShot(folder, newYearsEve, third);
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(b.error, 0);
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(a.name, "skyvarn-20261231-090507.png");
    EXPECT_EQ(b.path, folder + "/skyvarn-20261231-090507-2.png");
    EXPECT_EQ(c.name, "skyvarn-20261231-090507-4.png");
    EXPECT_EQ(fileBytes(a.path), first);
    EXPECT_EQ(fileBytes(b.path), second);
    EXPECT_EQ(fileBytes(c.path), third);
}

TEST_F(ShotFolder, NewShotInTheWorkingDirectoryIsNamedAlone)
{
    char previous[4096];
    // The working directory belongs to the whole process, so it is remembered and restored before
    // the results are checked. A fatal check in between would leave later tests in a folder that
    // TearDown removes.
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // An empty folder means the working directory. The path is then the bare name; a slash put in
    // front would point to the root.
    const SavedShot shot = saveNewShot("", newYearsEve, {7});
    EXPECT_EQ(chdir(previous), 0);
    EXPECT_EQ(shot.error, 0);
    EXPECT_EQ(shot.path, "skyvarn-20261231-090507.png");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{shot.name});
}

TEST_F(ShotFolder, ShotThatCannotBeWrittenNamesWhyAndLeavesNothing)
{
    writeText(folder + "/file", "x");
    struct Case {
        std::string folder;
        int error;
    };
    // A parent that is missing and a parent that is a plain file give different errno values, and
    // both writers must hand them on unchanged.
    const Case cases[] = {{folder + "/missing", ENOENT}, {folder + "/file", ENOTDIR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const SavedShot shot = saveNewShot(c.folder, newYearsEve, {1});
        EXPECT_EQ(shot.error, c.error);
        // The path is filled in even on failure, so that a message can say which file could not be
        // written.
        EXPECT_EQ(shot.path, c.folder + "/skyvarn-20261231-090507.png");
        EXPECT_EQ(replaceFile(c.folder + "/out.png", {1}), c.error);
    }
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"file"});
}

TEST_F(ShotFolder, ReplacedFileHoldsAllTheNewBytesAndNothingIsLeftBeside)
{
    const std::string path = folder + "/out.png";
    EXPECT_EQ(replaceFile(path, {1, 2, 3}), 0);
    EXPECT_EQ(fileBytes(path), (std::vector<unsigned char>{1, 2, 3}));
    // The second content is shorter than the first, so bytes of the old file left at the end would
    // show.
    EXPECT_EQ(replaceFile(path, {4}), 0);
    EXPECT_EQ(fileBytes(path), std::vector<unsigned char>{4});
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"out.png"});
    // A folder in the path's place stays, and so does nothing else.
    ASSERT_EQ(mkdir((folder + "/taken.png").c_str(), 0755), 0);
    EXPECT_NE(replaceFile(folder + "/taken.png", {5}), 0);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"out.png", "taken.png"}));
}

TEST_F(ShotFolder, ThroughALinkTheFileItNamesIsReplacedAndADeviceIsWrittenAsItIs)
{
    const std::string file = folder + "/file.png", link = folder + "/link.png";
    writeText(file, "old");
    // The target is relative and is resolved from the folder that holds the link, not from the
    // working directory.
    ASSERT_EQ(symlink("file.png", link.c_str()), 0);
    EXPECT_EQ(replaceFile(link, {1, 2}), 0);
    EXPECT_EQ(fileBytes(file), (std::vector<unsigned char>{1, 2}));
    // A device stays itself: reached through a link here, so that a fault could only replace the
    // link.
    const std::string null = folder + "/null.png";
    ASSERT_EQ(symlink("/dev/null", null.c_str()), 0);
    EXPECT_EQ(replaceFile(null, {3}), 0);
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    for (const std::string& name : {link, null}) {
        // lstat looks at the link itself where stat follows it. A writer that renamed its new file
        // over the link would leave a regular file here.
        ASSERT_EQ(lstat(name.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
    }
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{"file.png", "link.png", "null.png"}));
}

// A write that fails halfway, as on a full disk: the size limit lets the first bytes through and
// refuses the rest (with the signal it would send ignored). Exits 0 when both writers report it
// and leave the folder holding only the old file as it was.
[[noreturn]] void writeHalfwayAndExit(const std::string& folder, const std::string& kept,
                                      const std::vector<unsigned char>& old)
{
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG,
    // which is what both writers have to report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 4096 bytes, so a write of 100000 bytes gets through in part.
    // The old file of 100 bytes was written before the limit was set and stays readable.
    const rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<unsigned char> big(100000, 2);
    const SavedShot shot = saveNewShot(folder, newYearsEve, big);
    const int replaced = replaceFile(kept, big);
    const bool reported = shot.error == EFBIG && replaced == EFBIG;
    const bool untouched =
        fileBytes(kept) == old && folderEntries(folder) == std::vector<std::string>{"out.png"};
    // The exit code is the child's whole answer, since checks made there would not reach the
    // parent's test.
    std::exit(reported && untouched ? 0 : 1);
}

TEST_F(ShotFolder, WriteThatFailsHalfwayLeavesNoHalfFile)
{
    const std::string kept = folder + "/out.png";
    const std::vector<unsigned char> old(100, 1);
    ASSERT_EQ(replaceFile(kept, old), 0);
    // In a child process, so that the size limit stays there.
    EXPECT_EXIT(writeHalfwayAndExit(folder, kept, old), ::testing::ExitedWithCode(0), "");
}

// Decodes with libpng: the pixels as RGB rows from the top.
std::vector<unsigned char> decodePng(const std::vector<unsigned char>& bytes, int& width,
                                     int& height)
{
    // On failure the result is empty and width and height keep the caller's values. The test
    // starts them at 0, so its checks of the size fail then.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    // Has to be set between the two calls: the first fills in the file's own format, and both the
    // buffer size and the conversion go by this field. The row stride of 0 further down asks for
    // rows without padding, from the top.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return rgb;
}

TEST(PngEncoding, EveryPixelKeptWithTheBottomRowLast)
{
    // Five pixels a row, as GL packs them: 15 bytes padded to 16.
    FramePixels pixels{5, 3, 16, {}};
    // The value row * 80 + x * 15 + c differs for each byte, so a swapped row, pixel or channel is
    // seen. The highest is 160 + 60 + 2 = 222, below the padding's 0xEE (238), so padding that
    // slips into the picture shows as well.
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                pixels.rgb.push_back((unsigned char)(row * 80 + x * 15 + c));
        pixels.rgb.push_back(0xEE); // padding, never a pixel
    }
    std::string error;
    const std::vector<unsigned char> png = encodePng(pixels, error);
    ASSERT_FALSE(png.empty()) << error;
    int width = 0, height = 0;
    const std::vector<unsigned char> rgb = decodePng(png, width, height);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    std::vector<unsigned char> expected;
    // GL's first row is the bottom one and a PNG starts at the top, so the rows are expected in
    // reverse and without their padding byte.
    for (int row = 2; row >= 0; --row)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                expected.push_back((unsigned char)(row * 80 + x * 15 + c));
    EXPECT_EQ(rgb, expected);
}

TEST(PngEncoding, NoPixelsNoFile)
{
    // Two pixels need 6 bytes a row. The second case has 11 of the 12 bytes that two such rows
    // take. The third has as many bytes as its rows of 5 call for, so the total looks right and
    // the row length itself must be checked.
    const FramePixels cases[] = {
        {0, 0, 0, {}},
        {2, 2, 6, std::vector<unsigned char>(11)}, // a byte short
        {2, 2, 5, std::vector<unsigned char>(10)}, // rows shorter than their pixels
    };
    for (const FramePixels& pixels : cases) {
        std::string error;
        EXPECT_TRUE(encodePng(pixels, error).empty());
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
