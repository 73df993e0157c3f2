/*
 * Turns a GameState snapshot into one JSON object that has the same keys for every state: an
 * absent car, level or paint becomes null instead of dropping out. The car, its position and the
 * playing sources are built first as JSON text and then handed over with addJson.
 */
#include "app/report/StateJson.hpp"

#include <cstdio>

namespace app {

JsonObject stateJson(const GameState& s) {
    JsonObject json;
    json.add("kind", "state")
        .add("scene", s.scene)
        .add("buildIndex", s.buildIndex)
        .add("frame", s.frame)
        .add("time", s.time)
        .add("timeScale", s.timeScale);
    if (s.car) {
        const engine::Vector3& p = s.car->position;
        char position[96];
        std::snprintf(position, sizeof position, "[%.3f,%.3f,%.3f]", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        json.addJson("car", JsonObject()
                                .add("name", s.car->name)
                                .addJson("position", position)
                                .add("speed", static_cast<double>(s.car->speed))
                                .str());
    } else {
        json.addNull("car");
    }
    json.add("carIndex", s.carIndex);
    s.level ? json.add("level", *s.level) : json.addNull("level");
    s.paint ? json.add("paint", *s.paint) : json.addNull("paint");
    json.add("runEnd", s.runEnd).add("adBreak", s.adBreak).add("adShowing", s.adShowing);
    json.add("buttons", s.buttons);
    // The string starts as the bare bracket, so a size above 1 means an entry is already in and a
    // comma is due. Two sources give [{...},{...}], and none gives [].
    std::string playing = "[";
    for (const auto& p : s.playing) {
        if (playing.size() > 1) {
            playing += ',';
        }
        playing += JsonObject()
                       .add("clip", p.clip)
                       .add("source", p.source)
                       .add("muted", p.muted)
                       .add("pitch", static_cast<double>(p.pitch))
                       .str();
    }
    json.addJson("playing", playing + "]");
    return json;
}

} // namespace app
