/*
 * Takes player actions through what is done with them: writing one as a line of text, reading that
 * line back, and applying it to a running session. The text tests need no session and compare
 * exact strings and values. The last test works through one session in sequence, so its later
 * checks rely on the scene and the frame the earlier actions left.
 */
#include "app/AppSession.hpp"
#include "app/input/PlayerAction.hpp"

#include <cstring>

namespace {

using Action = app::PlayerAction;

TEST(PlayerAction, EachKindReadsBackFromItsText) {
    struct Case {
        Action action;
        const char* text;
    };
    // These are the exact spellings actionText has to give: an object path stands in quotes even
    // when it has no space, and a quote inside it gets a backslash. 1.0 / 60 takes 17 digits to
    // come back as the same double.
    const Case cases[] = {
        {Action::Click{"Canvas/Play"}, "click \"Canvas/Play\""},
        {Action::Click{"Canvas/A \"quoted\" name"}, "click \"Canvas/A \\\"quoted\\\" name\""},
        {Action::Slide{"Canvas/Volume", 0.25f}, "slide \"Canvas/Volume\" 0.25"},
        {Action::SkipAd{}, "skip-ad"},
        {Action::KeyDown{engine::Key::Space}, "hold space"},
        {Action::KeyUp{engine::Key::Up}, "release up"},
        {Action::Tap{engine::Key::A}, "press A"},
        {Action::Drive{1, -0.5f}, "drive 1 -0.5"},
        {Action::Step{1.0 / 60}, "step 0.016666666666666666"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::actionText(c.action), c.text);
        std::string problem;
        const auto read = app::parseAction(c.text, problem);
        ASSERT_TRUE(read) << problem;
        EXPECT_EQ(*read, c.action);
    }
}

// A slider's value as the pointer left it: its text has the digits that give the same float
// back, however many that takes.
TEST(PlayerAction, ASlidersValueGoesThroughItsTextUnrounded) {
    for (const float value : {0.123456789f, 1.0f / 3, 0.99999994f, 1e-7f, -2.5e-3f}) {
        const Action slide = Action::Slide{"Canvas/Volume", value};
        std::string problem;
        const auto read = app::parseAction(app::actionText(slide), problem);
        ASSERT_TRUE(read) << problem;
        const float back = std::get<Action::Slide>(read->what).value;
        // Comparing the bytes asks for the identical float; a comparison with a tolerance would
        // let a lost last digit pass.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << app::actionText(slide);
    }
}

TEST(PlayerAction, TextThatIsNoActionSaysWhy) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // 1e39 is a well-formed number but past the largest float, about 3.4e38. The throttle 2 is
    // past full, which is 1.
    const Case cases[] = {
        {"", "no player action in an empty line"},
        {"state", "'state' is no player action"},
        {"click", "the words do not fit 'click'"},
        {"click A B", "the words do not fit 'click'"},
        {"slide Canvas/Volume loud", "the words do not fit 'slide'"},
        {"slide Canvas/Volume 1e39", "the words do not fit 'slide'"},
        {"drive 2 0", "the words do not fit 'drive'"},
        {"step 0", "the words do not fit 'step'"},
        {"hold F13", "unknown key 'F13'"},
        {"click \"open", "unclosed quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(app::parseAction(c.text, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// The window's path: an action applied straight to the session, with no command line between.
TEST(PlayerAction, AppliedToTheSessionItDoesWhatItsCommandDoes) {
    AppSession s;
    std::string problem;
    ASSERT_TRUE(app::apply(*s.session, Action::Click{"Canvas/NextCar"}, problem)) << problem;
    s.play({"expect active Hatchback"});
    EXPECT_FALSE(app::apply(*s.session, Action::Drive{1, 0}, problem));
    EXPECT_EQ(problem, "the car on display in the garage is not for driving; play a level first");
    // Read before the step, so the check holds whatever frame the session has reached: one Step is
    // one frame of just the length given.
    const std::uint64_t frame = s.session->engine().time().frameCount();
    ASSERT_TRUE(app::apply(*s.session, Action::Step{0.05}, problem));
    EXPECT_EQ(s.session->engine().time().frameCount(), frame + 1);
    EXPECT_DOUBLE_EQ(s.session->engine().time().realStep(), 0.05);

    // No problem string comes back here: the refusal goes to the printer, as the action's text
    // followed by the reason.
    app::applyOnScreen(*s.session, Action::Click{"Canvas/Nowhere"}, s.printer);
    EXPECT_EQ(s.err.str(), "carcrash: click \"Canvas/Nowhere\": no object 'Canvas/Nowhere' in "
                           "scene 'menu'\n");
}

} // namespace
