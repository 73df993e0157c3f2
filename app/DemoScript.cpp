/*
 * Supplies one fixed list of commands that leads through three runs and an ad break, with
 * expectations between the steps. The lines build on each other, so moving one can break later
 * ones. An "expect log" stands ahead of other expectations after the same wait, because those
 * discard the recent log lines.
 */
#include "app/DemoScript.hpp"

namespace app {

// The view refers to a string literal, so it stays valid for the whole program and nobody has to
// free it.
std::string_view demoScript() {
    // A raw string keeps quotes and line breaks as written. The text must not contain a closing
    // parenthesis directly followed by a double quote, which would end it early.
    return R"(## The garage opens: the first car on the display stand, the camera circling it.
wait 2f
expect scene menu
state
## Browse the cars: the hatchback, then the bus (the camera backs off for the bus).
click Canvas/NextCar
click Canvas/NextCar
expect active Bus
wait 1
## Back to the hatchback, and paint it blue. The colour is stored at once.
click Canvas/PreviousCar
click Canvas/ColourButton
click Canvas/ColourPanel/Blue
click Canvas/ColourButton
expect field Hatchback/Body MeshRenderer.material "CarBody #1E90FFFF"
## The level picker shows the city first. Play it, behind the loading panel.
expect field Canvas/LevelPicture Image.sprite Sehir
click Canvas/Play
expect active Canvas/LoadingPanel
wait-scene Sehir
wait 2f
## In the city: the hatchback at the spawn point, painted blue. The radio starts muted: un-mute it.
expect field Hatchback/Body MeshRenderer.material "CarBody #1E90FFFF"
click Canvas/Mute
state
## Full throttle, straight into the oncoming car.
drive 1 0
wait 4
expect log "isAI değeri: True"
## The crash: the driver is a ragdoll now, the airbag popped out, fire and smoke.
expect active Hatchback/Ragdoll
state
## Slow motion for the aftermath, then normal speed again.
click Canvas/SlowMotion
wait 2
click Canvas/SlowMotion
## The car rolls on over the finish line: the run ends.
wait 4
expect active Canvas/RunEnd/Restart
state
## Run two: restart and drive again.
click Canvas/RunEnd/Restart
wait 2f
drive 1 0
wait 8
expect active Canvas/RunEnd/Restart
## Run three: this run end offers the ad break.
click Canvas/RunEnd/Restart
wait 2f
drive 1 0
wait 8
expect active Canvas/RunEnd/MenuAds
state
## Back to the garage through the ad break: the interstitial covers the game.
click Canvas/RunEnd/MenuAds
expect log "Showing Ad: Interstitial_Android"
wait-scene menu
wait 1
state
## The player skips the ad; the next one is loaded at once.
skip-ad
wait 1
expect log "Loading Ad: Interstitial_Android"
## Back in the garage with the same car, still blue, and the first level picture again.
expect active Hatchback
expect field Canvas/LevelPicture Image.sprite Sehir
expect timescale 1
)";
}

} // namespace app
