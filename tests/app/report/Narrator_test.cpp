/*
 * Plays one run through its crash and its end, and checks that the narrator tells each event once
 * among the game's own log lines. narration() reduces the printed text to the narrator's
 * sentences. Each take() is expected to hold only what was printed since the one before, so the
 * order of plays and takes matters.
 */
#include "app/AppSession.hpp"

#include <regex>

namespace {

/// The program's own lines ("-- ...") among what was printed, without their frame.
std::vector<std::string> narration(const std::string& printed) {
    std::vector<std::string> lines;
    // The whole line must match: a game line has its level, such as "info:", where this wants
    // "--". The group keeps the sentence alone.
    const std::regex told(R"(^\[frame \d+ \| [0-9.]+s\] -- (.*)$)");
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, told)) {
            lines.push_back(m[1]);
        }
    }
    return lines;
}

} // namespace

TEST(Narrator, TellsEachCrashAndTheRunEndOnceBesideTheGameLines) {
    AppSession s;
    s.play({"click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 4"});
    const std::string crash = s.take();
    EXPECT_EQ(narration(crash),
              (std::vector<std::string>{
                  "OncomingCar crashed: its driver is thrown about, its engine dies, it burns on",
                  "the player's car Sedan crashed: the driver is thrown about, the airbag opens, "
                  "it burns for 10 s"}));
    // The game's own line is there, unchanged, in the same frame as the telling.
    const auto game = crash.find("] info: isAI değeri: True");
    ASSERT_NE(game, std::string::npos) << crash;
    // Searches backwards from the game's message to the start of its own line.
    const auto frame = crash.rfind("[frame", game);
    // `game` points at the closing bracket, so the +1 takes it in. The piece is the full stamp,
    // frame and time, and finding it before the telling proves both belong to one frame.
    EXPECT_NE(crash.find(crash.substr(frame, game - frame + 1) + " -- OncomingCar"),
              std::string::npos)
        << crash;
    s.play({"wait 8"});
    EXPECT_EQ(narration(s.take()),
              (std::vector<std::string>{"the run is over; the run end offers Restart and Menu"}));
    s.play({"wait 2"});
    EXPECT_EQ(narration(s.take()), std::vector<std::string>{}); // told once
}
