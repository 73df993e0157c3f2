/*
 * Checks reading a whole file under a size limit, and the fault and reason given when the path
 * leads to something else. Each test fills a fresh temporary folder with files, links and special
 * nodes and reads them through the same call.
 */
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/TempFolder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Fault = engine::FileBytes::Fault;

class RegularFileTest : public testing::Test {
protected:
    // Members are initialised in declaration order, so the folder must stay above the reference
    // taken from it.
    engine::TempFolder folder_{"carcrash-file"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(RegularFileTest, ReadsARegularFileOrASymlinkToOneUpToItsLimit) {
    std::ofstream(dir_ / "ten") << "0123456789";
    // A relative link target is resolved from the link's own folder, so this reaches the file
    // beside it.
    fs::create_symlink("ten", dir_ / "link");
    for (const char* name : {"ten", "link"}) {
        SCOPED_TRACE(name);
        // The limit is inclusive: ten bytes pass at 10 and fail at 9.
        const auto atLimit = engine::readRegularFile(dir_ / name, 10);
        ASSERT_TRUE(atLimit) << atLimit.reason;
        EXPECT_EQ(atLimit.bytes, "0123456789");
        const auto past = engine::readRegularFile(dir_ / name, 9);
        EXPECT_EQ(past.fault, Fault::TooLarge);
        EXPECT_EQ(past.reason, "it is larger than 9 bytes");
    }
}

TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutReadingIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so a
    // reader that did so would hang this test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    // The link is followed before the kind is judged, so the reason names the device and not the
    // symlink. Reading it would never reach an end.
    fs::create_symlink("/dev/zero", dir_ / "zero");
    fs::create_symlink("nothing", dir_ / "dangling");
    struct Case {
        fs::path path;
        Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {dir_ / "fifo", Fault::NotRegular, "it is a FIFO (named pipe), not a regular file"},
        {dir_ / "folder", Fault::NotRegular, "it is a directory, not a regular file"},
        {dir_ / "zero", Fault::NotRegular, "it is a character device, not a regular file"},
        {"/dev/null", Fault::NotRegular, "it is a character device, not a regular file"},
        {dir_ / "dangling", Fault::Missing, "it is a symlink to a file that does not exist"},
        {dir_ / "absent", Fault::Missing, "it does not exist"},
        {dir_ / "absent" / "x", Fault::Missing, "it does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto read = engine::readRegularFile(c.path, 1 << 20);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_TRUE(read.bytes.empty());
    }
    // The refused FIFO must still be in place afterwards.
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

} // namespace
