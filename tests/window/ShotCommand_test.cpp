#include "PictureChecks.hpp"
#include "app/AppSession.hpp"
#include "app/window/ShotCommand.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace {

using Status = app::CommandResult::Status;

TEST(ShotCommand, WritesAPictureNamedByItsArgumentAndOnlyInsideItsFolder) {
    AppSession s;
    EXPECT_EQ(s.run("shot garage").message,
              "shot: nothing draws the game here; use 'carcrash shot'");
    testing_support::TempFolder folder("carcrash-shot");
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
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "outside.png"));
    EXPECT_EQ(s.run("shot").message.rfind("usage: shot NAME", 0), 0u);
}

} // namespace
