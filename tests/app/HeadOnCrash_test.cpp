#include "app/AppSession.hpp"

// The bundled crash, as a player drives it: full throttle into the oncoming car, then off the
// throttle once the cars have met.
TEST(HeadOnCrash, TheCarsAreThrownApartTheDriverTumblesOutAheadAndThePlayerDrivesOn) {
    AppSession s;
    s.play({"click Canvas/Play", "wait-scene Sehir", "drive 1 0"});
    const engine::Scene& scene = s.session->engine().scenes().activeScene();
    const engine::GameObject& sedan = *scene.find("Sedan");
    const engine::GameObject& oncoming = *scene.find("OncomingCar");
    const engine::GameObject& ragdoll = *scene.find("Sedan/Ragdoll");
    for (int frame = 0; frame < 6 * 60 && !ragdoll.activeInHierarchy(); ++frame) {
        s.play({"wait 1f"});
    }
    ASSERT_TRUE(ragdoll.activeInHierarchy()) << "no crash";
    const float metAt = sedan.position().z;
    s.play({"drive 0 0", "wait 1"});
    // Centres 4.4 m apart when the 4.2 m bodies touch: a gap of more than a metre opened.
    EXPECT_GT(oncoming.position().z - sedan.position().z, 5.5f);
    EXPECT_LT(sedan.position().z, metAt + 6);
    // The driver flew on through the stopped car and lies on the road ahead of it.
    EXPECT_GT(ragdoll.position().z, sedan.position().z + 2.5f);
    EXPECT_LT(ragdoll.position().y, 1.0f);
    // The player's engine took its share of the crash and still drives: the car backs away.
    const float stoppedAt = sedan.position().z;
    s.play({"drive -1 0", "wait 2"});
    EXPECT_LT(sedan.position().z, stoppedAt - 0.5f);
}
