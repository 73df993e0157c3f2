/*
 * Runs the shot command in a session and checks the files it leaves in a temporary folder. The
 * command gets the shared view to draw with and a folder to write to, and must be installed in the
 * session's interpreter before it can draw. Refusals are checked twice: by the status and message,
 * and by what is on disk afterwards.
 */
#include "PictureChecks.hpp"
#include "app/AppSession.hpp"
#include "app/window/ShotCommand.hpp"
#include "platform/engine/TempFolder.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Status = app::CommandResult::Status;

TEST(ShotCommand, WritesAPictureNamedByItsArgumentAndOnlyInsideItsFolder) {
    AppSession s;
    // This must come before install, as it checks the answer of a session that has nothing to draw
    // with.
    EXPECT_EQ(s.run("shot garage").message,
              "shot: nothing draws the game here; use 'carcrash shot'");
    engine::TempFolder folder("carcrash-shot");
    // The test does not create the pictures folder, so the command has to make it.
    app::ShotCommand shot(window_test::view(), folder.path() / "pictures");
    shot.install(*s.interpreter, *s.session);
    s.play({"wait 1f", "shot garage-1"});
    std::string problem;
    const auto picture = render::Picture::readPng(folder.path() / "pictures/garage-1.png", problem);
    ASSERT_TRUE(picture.has_value()) << problem;
    EXPECT_EQ(picture->width(), window_test::view().width());
    EXPECT_EQ(picture->height(), window_test::view().height());

    for (const char* name : {"../outside", ".hidden", "a/b", "\"\""}) {
        const app::CommandResult r = s.run(std::string("shot ") + name);
        EXPECT_EQ(r.status, Status::Error) << name;
        EXPECT_NE(r.message.find("is not a picture name"), std::string::npos) << r.message;
    }
    // From inside the pictures folder, the name ../outside would have landed here.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "outside.png"));
    // Searching backwards from position 0 can match at the start alone, so a result of 0 means the
    // message begins with this text.
    EXPECT_EQ(s.run("shot").message.rfind("usage: shot NAME", 0), 0u);
}

// The picture replaces a file at its name whole, and never goes through a symlink or into a
// FIFO there (a FIFO would block the write for ever).
TEST(ShotCommand, ReplacesAFileButNeverWritesThroughASymlinkOrIntoAFifo) {
    AppSession s;
    engine::TempFolder folder("carcrash-shot");
    app::ShotCommand shot(window_test::view(), folder.path());
    shot.install(*s.interpreter, *s.session);
    const auto outside = folder.path() / "outside.txt";
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the command runs.
    std::ofstream(outside) << "keep";
    std::filesystem::create_symlink(outside, folder.path() / "link.png");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.png").c_str(), 0600), 0);
    std::ofstream(folder.path() / "old.png") << "old";

    EXPECT_EQ(s.run("shot old").status, Status::Ok);
    std::string problem;
    // The old content was no PNG, so a picture that reads back shows the file was replaced.
    EXPECT_TRUE(render::Picture::readPng(folder.path() / "old.png", problem)) << problem;
    for (const char* name : {"link", "fifo"}) {
        const auto r = s.run(std::string("shot ") + name);
        EXPECT_EQ(r.status, Status::Error);
        EXPECT_EQ(r.message.rfind("shot: cannot write " + (folder.path() / name).string() +
                                      ".png: it is a ",
                                  0),
                  0u)
            << r.message;
    }
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    // The four are outside.txt, link.png, fifo.png and old.png.
    EXPECT_EQ(files, 4u); // no temporary file is left
}

} // namespace
