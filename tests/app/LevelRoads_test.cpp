#include "app/AppSession.hpp"
#include "game/garage/CarSelector.hpp"
#include "platform/engine/MeshRenderer.hpp"

#include <string>

namespace {

// The seconds of full throttle for which the levels promise road under the car: well past the
// longest run (the bus to Otoyol's finish line, about 12 s), since the car keeps its throttle
// while the run-end screen shows.
constexpr int kSeconds = 60;
// How much of the road the picture keeps ahead of the car.
constexpr float kAhead = 50;

// The part of the level's ground plane that the plane named `name` covers.
struct Area {
    float minX, maxX, minZ, maxZ;

    bool holds(engine::Vector3 p) const {
        return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z + kAhead <= maxZ;
    }
};

Area areaOf(engine::GameObject& plane) {
    const auto* mesh = plane.getComponent<engine::MeshRenderer>();
    EXPECT_NE(mesh, nullptr) << plane.path();
    const engine::Vector3 centre = plane.position();
    const engine::Vector3 half = mesh->size * 0.5f;
    return {centre.x - half.x, centre.x + half.x, centre.z - half.z, centre.z + half.z};
}

// How many cars the garage's carousel holds.
int carouselSize() {
    AppSession s;
    const engine::GameObject* garage = s.session->engine().scenes().activeScene().find("Garage");
    EXPECT_NE(garage, nullptr);
    const auto* carousel = garage != nullptr ? garage->getComponent<game::CarSelector>() : nullptr;
    EXPECT_NE(carousel, nullptr);
    return carousel != nullptr ? static_cast<int>(carousel->carPrefabs.size()) : 0;
}

TEST(LevelRoads, EveryCarAtFullThrottleStaysOnTheRoadThroughItsRunEnd) {
    const int cars = carouselSize();
    EXPECT_GT(cars, 0);
    for (const std::string level : {"Sehir", "Otoyol"}) {
        for (int car = 0; car < cars; ++car) {
            SCOPED_TRACE(level + ", car " + std::to_string(car));
            AppSession s;
            for (int i = 0; i < car; ++i) {
                s.play({"click Canvas/NextCar"});
            }
            if (level == "Otoyol") {
                s.play({"click Canvas/NextLevel"});
            }
            s.play({"click Canvas/Play"});
            ASSERT_EQ(s.run("wait-scene " + level).status, app::CommandResult::Status::Ok);
            const engine::Scene& scene = s.session->engine().scenes().activeScene();
            const Area road = areaOf(*scene.find("Road"));
            const Area ground = areaOf(*scene.find("Ground"));
            s.play({"drive 1 0"});
            bool ended = false;
            for (int second = 1; second <= kSeconds; ++second) {
                s.play({"wait 1"});
                const engine::GameObject* player = s.session->playerCar();
                ASSERT_NE(player, nullptr);
                const engine::Vector3 at = player->position();
                ASSERT_TRUE(road.holds(at))
                    << "off the road after " << second << " s at z " << at.z;
                ASSERT_TRUE(ground.holds(at)) << "off the ground after " << second << " s";
                ended = ended || scene.find("Canvas/RunEnd")->activeInHierarchy();
            }
            EXPECT_TRUE(ended) << "the run never ended";
        }
    }
}

} // namespace
