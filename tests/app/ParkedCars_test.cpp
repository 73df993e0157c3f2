/*
 * Plays scripted sessions into the Sehir scene and checks its roadside cars in two states:
 * untouched, they are sleeping bodies without a controller; struck by the player's car, they give
 * way yet still block it. Both tests let two frames pass in the scene before looking at the cars.
 */
#include "app/AppSession.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/CarController.hpp"

#include <string>

namespace {

// Gives the first car in the row's child order whose z is past `beyond`, which is the nearest one
// only if the row is ordered by z. A missing row fails the test and, like a row with no such car,
// gives null.
engine::GameObject* parkedAhead(const engine::Scene& scene, float beyond) {
    engine::GameObject* row = scene.find("Dressing/RightParked");
    EXPECT_NE(row, nullptr);
    for (const auto& car : row != nullptr ? row->children() : decltype(row->children()){}) {
        if (car->position().z > beyond) {
            return car.get();
        }
    }
    return nullptr;
}

} // namespace

TEST(ParkedCars, AreBodiesAsleepWithoutAVehicle) {
    AppSession s;
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    const engine::Scene& scene = s.session->engine().scenes().activeScene();
    int parked = 0;
    for (const char* row : {"Dressing/LeftParked", "Dressing/RightParked"}) {
        for (const auto& car : scene.find(row)->children()) {
            SCOPED_TRACE(car->path());
            ++parked;
            const auto* body = car->getComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isSleeping());
            EXPECT_EQ(car->getComponent<vehicle::CarController>(), nullptr);
        }
    }
    // Without this count, two empty rows would pass, since the loop's checks would never run.
    EXPECT_GT(parked, 20);
}

TEST(ParkedCars, ACarDrivenIntoOneStopsAgainstItAndPushesIt) {
    AppSession s;
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    const engine::Scene& scene = s.session->engine().scenes().activeScene();
    engine::GameObject* target = parkedAhead(scene, 15);
    ASSERT_NE(target, nullptr);
    const engine::Vector3 parkedAt = target->position();
    engine::GameObject* player = s.session->playerCar();
    ASSERT_NE(player, nullptr);
    // In the kerb lane, 9 m behind the parked car's centre, and full throttle into it.
    player->setPosition({parkedAt.x, 0, parkedAt.z - 9});
    // With centres 9 m apart and bodies 4.2 m long, the run-up is about 4.8 m.
    s.play({"wait 2f", "drive 1 0", "wait 2.5"});
    const engine::Vector3 pushed = target->position();
    EXPECT_GT(pushed.z, parkedAt.z + 0.1f) << "the parked car was not pushed";
    EXPECT_NEAR(pushed.y, 0, 0.15f);
    // The y of the turned up axis is the cosine of the tilt, so 0.9 allows about 25 degrees.
    EXPECT_GT((target->rotation() * engine::Vector3{0, 1, 0}).y, 0.9f);
    // The two bodies' boxes (4.2 m long each) meet; the player's car did not drive through.
    EXPECT_LT(player->position().z, pushed.z - 3.5f);
}
