/*
 * Binds the game's component classes to the names that scene data uses for them.
 * registerGameComponents hands one registry to six helpers, one per feature area, and each helper
 * chains a class's fields, the meaning of each field and the operations data may call. The strings
 * face the data and the member pointers face the code, so renaming a string also means changing
 * the scenes that use it. resetSharedStatics is separate: it restores the static values that
 * outlive a scene.
 */
#include "game/GameComponents.hpp"

#include "game/ads/AdsInitializer.hpp"
#include "game/ads/InterstitialAd.hpp"
#include "game/ads/VelmarAds.hpp"
#include "game/crash/DetachChildOnEnable.hpp"
#include "game/crash/RagdollAIYaratCS.hpp"
#include "game/crash/RagdollYaratCs.hpp"
#include "game/garage/AutoRotateCamera.hpp"
#include "game/garage/CarSelector.hpp"
#include "game/garage/RenkSecSC.hpp"
#include "game/garage/RenkYukleSC.hpp"
#include "game/garage/colorButtonAcKapaSC.hpp"
#include "game/levels/CarSpawner.hpp"
#include "game/levels/LevelManager.hpp"
#include "game/levels/LevelSecSC.hpp"
#include "game/levels/OptimizedRandomSpawner.hpp"
#include "game/levels/RandomSpawnerSC.hpp"
#include "game/levels/ResimdegistirSC.hpp"
#include "game/levels/RunEndConditions.hpp"
#include "game/music/OtoSoundtrackSC.hpp"
#include "game/music/SoundtrackManager.hpp"
#include "game/music/StartSoundtrackSC.hpp"
#include "game/props/AnimBehaviour.hpp"
#include "game/props/GarajKapisiAcma.hpp"
#include "game/props/OnenableOFFRESSC.hpp"
#include "game/props/SpeedButtonSC.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"

namespace game {

namespace {

// A means text belongs to the field named just before it, so a new field goes in together with its
// own text, never between another field and that field's text.
void registerGarage(scenedata::Registry& registry) {
    // The order of carPrefabs is shared with CarSpawner, which picks by index: if the third car is
    // chosen, index 2 has to be the same car in both lists. Reordering or inserting in one list
    // alone would put a different car in the level than the one chosen. placesAtStart refers to
    // the field by its string, so the two strings change together.
    registry.add<CarSelector>("CarSelector")
        .field("carPrefabs", &CarSelector::carPrefabs, scenedata::Required)
        .means("the cars of the carousel, in the order the buttons step through; the same list as "
               "every level's CarSpawner")
        .field("carDisplayTransform", &CarSelector::carDisplayTransform, scenedata::Required)
        .means("where the car on display stands (the display stand)")
        .placesAtStart("carPrefabs")
        .operation("NextCar", &CarSelector::NextCar)
        .operation("PreviousCar", &CarSelector::PreviousCar);
    // Only the target is Required; data may leave the speeds out. The rotation speeds are in
    // degrees per second, so at 30 a full circle takes 360 / 30 = 12 seconds.
    registry.add<AutoRotateCamera>("AutoRotateCamera")
        .field("targetObject", &AutoRotateCamera::targetObject, scenedata::Required)
        .means("the point the camera circles and looks at (the display stand)")
        .field("playerRotationSpeed", &AutoRotateCamera::playerRotationSpeed)
        .means("degrees per second around a car")
        .field("busRotationSpeed", &AutoRotateCamera::busRotationSpeed)
        .means("degrees per second around the bus (wider and slower)")
        .field("distanceChangeSpeed", &AutoRotateCamera::distanceChangeSpeed)
        .means("how fast the circle's radius moves to the one for the car shown, per second");
    // This class and RenkYukleSC have to be given the same material. With two different ones, the
    // stored colour would be painted on something other than what the player coloured here.
    registry.add<RenkSecSC>("RenkSecSC")
        .field("standartMateryal", &RenkSecSC::standartMateryal, scenedata::Required)
        .means("the shared car-body material the chosen colour paints")
        .operation("RenkAyarla", &RenkSecSC::RenkAyarla);
    // No operation is registered, so data supplies the material but cannot trigger the painting
    // itself.
    registry.add<RenkYukleSC>("RenkYukleSC")
        .field("standartMateryal", &RenkYukleSC::standartMateryal, scenedata::Required)
        .means("the shared car-body material painted with the stored colour");
    // One operation serves both directions, so a single button is enough to open and close the
    // panel.
    registry.add<colorButtonAcKapaSC>("colorButtonAcKapaSC")
        .field("panel", &colorButtonAcKapaSC::panel, scenedata::Required)
        .means("the colour panel the paint button opens and closes")
        .operation("PaneliAcKapa", &colorButtonAcKapaSC::PaneliAcKapa);
}

void registerLevels(scenedata::Registry& registry) {
    // A picture's name doubles as a scene name: the picture "level2" would stand for the scene
    // "level2". Renaming either one alone breaks the pair. The loading panel is not Required,
    // because a picker without one is valid data.
    registry.add<LevelSecSC>("LevelSecSC")
        .field("resimListesi", &LevelSecSC::resimListesi)
        .means("the level pictures, in picker order; each picture is named like its level scene")
        .field("gosterilecekResim", &LevelSecSC::gosterilecekResim, scenedata::Required)
        .means("the image that shows the current level picture")
        .field("yuklemePaneli", &LevelSecSC::yuklemePaneli)
        .means("the loading panel shown while the level loads; none for no panel")
        .operation("OncekiResim", &LevelSecSC::OncekiResim)
        .operation("YeniResim", &LevelSecSC::YeniResim)
        .operation("LevelGit", &LevelSecSC::LevelGit);
    // gidilecekLevel is an instance field here, set by data for each button, whereas
    // LevelSecSC::gidilecekLevel is a static shared across scenes. The operation LevelGit likewise
    // exists in both classes, and each registration binds its own class's method.
    registry.add<LevelManager>("LevelManager")
        .field("gidilecekLevel", &LevelManager::gidilecekLevel)
        .means("the level scene its button loads")
        .field("yuklemePaneli", &LevelManager::yuklemePaneli)
        .means("the loading panel shown while the level loads")
        .operation("LevelGit", &LevelManager::LevelGit);
    // Both fields are Required because the draw needs a list to pick from and an image to show the
    // result on.
    registry.add<ResimdegistirSC>("ResimdegistirSC")
        .field("panelImage", &ResimdegistirSC::panelImage, scenedata::Required)
        .means("the loading panel's image")
        .field("imageList", &ResimdegistirSC::imageList, scenedata::Required)
        .means("the pictures, one drawn at random when the panel first shows");
    // The index counts from 0, and 0 is also its value in a new process, so the first entry
    // doubles as the starting car. Keep that in mind when inserting a car at the front.
    registry.add<CarSpawner>("CarSpawner")
        .field("carPrefabs", &CarSpawner::carPrefabs, scenedata::Required)
        .means("the cars, in the garage carousel's order: the chosen car's index picks one")
        .field("spawnPoint", &CarSpawner::spawnPoint, scenedata::Required)
        .means("where the chosen car is placed")
        .placesAtStart("carPrefabs");
    // Since a point is used once, the number of points caps the number of objects: 5 points hold
    // at most 5 objects, even with a count of 8. Set the two together in data.
    registry.add<RandomSpawnerSC>("RandomSpawnerSC")
        .field("objectsToSpawn", &RandomSpawnerSC::objectsToSpawn, scenedata::Required)
        .means("the scenery templates drawn from")
        .field("numberOfObjectsToSpawn", &RandomSpawnerSC::numberOfObjectsToSpawn)
        .means("how many objects are placed")
        .field("spawnPoints", &RandomSpawnerSC::spawnPoints, scenedata::Required)
        .means("where they may stand, each point used once")
        .placesAtStart("objectsToSpawn");
    // There is no count field, unlike in RandomSpawnerSC, because the number is fixed at three.
    // Data therefore needs at least three different templates and three points; with five points,
    // the fourth and fifth stay empty.
    registry.add<OptimizedRandomSpawner>("OptimizedRandomSpawner")
        .field("prefabs", &OptimizedRandomSpawner::prefabs, scenedata::Required)
        .means("the scenery templates; three different ones are drawn")
        .field("spawnPoints", &OptimizedRandomSpawner::spawnPoints, scenedata::Required)
        .means("where they stand: the first three points")
        .placesAtStart("prefabs");
    // The below rule ties the two corners together, since swapped corners leave no position
    // inside: with a lowest x of 10 and a highest of -10, no car can be within both. For scale, a
    // 1000 kg car that loses 5 m/s in a contact takes 5000 N·s, which a crashImpulse of 5000
    // already counts as a crash. The ranges keep the thresholds from being negative.
    registry.add<RunEndConditions>("RunEndConditions")
        .field("runEnd", &RunEndConditions::runEnd, scenedata::Required)
        .means("the run-end screen, switched on when the player's car crashed and came to rest "
               "or left the bounds")
        .field("boundsMin", &RunEndConditions::boundsMin)
        .means("the level's lowest corner, world m: a car beyond it has left the level")
        .field("boundsMax", &RunEndConditions::boundsMax)
        .means("the level's highest corner, world m")
        .field("crashImpulse", &RunEndConditions::crashImpulse, scenedata::Range{0, 1e7})
        .means("a contact of the player's car of at least this many N·s is a crash")
        .field("restSpeed", &RunEndConditions::restSpeed, scenedata::Range{0, 100})
        .means("below this speed, m/s, the crashed car is at rest")
        .field("restSeconds", &RunEndConditions::restSeconds, scenedata::Range{0, 3600})
        .means("how long the crashed car stays at rest before the run ends, s")
        .below<engine::Vector3>("boundsMin", "boundsMax", "so the run ends at once");
}

void registerCrash(scenedata::Registry& registry) {
    // A collider on a layer from either layer field is enough to set the crash off. motorKapat is
    // not Required because a player car has no use for it. isAI changes two things at once, the
    // engine and the end of the effects, so turning it on for a player car would also leave its
    // effects running past the 10 seconds.
    registry.add<RagdollYaratCs>("RagdollYaratCs")
        .field("prefab", &RagdollYaratCs::prefab, scenedata::Required)
        .means("the ragdoll driver, switched on by the crash")
        .field("surucuparca1", &RagdollYaratCs::surucuparca1, scenedata::Required)
        .means("the seated driver, switched off by the crash")
        .field("surucuparca2", &RagdollYaratCs::surucuparca2, scenedata::Required)
        .means("a second driver object, switched on by the crash")
        .field("airbag", &RagdollYaratCs::airbag, scenedata::Required)
        .means("the airbag, hidden until the crash pops it out (it carries an ElasticScale)")
        .field("tetiklemeKatmanlari", &RagdollYaratCs::tetiklemeKatmanlari)
        .means(
            "the layers whose colliders set the crash off (a player car names the AI cars' layer)")
        .field("tetiklemeKatmanlari2", &RagdollYaratCs::tetiklemeKatmanlari2)
        .means("more layers that set the crash off (obstacles)")
        .field("motorKapat", &RagdollYaratCs::motorKapat)
        .means("the object with the engine part the crash kills; used by AI cars only")
        .field("vfxListesi", &RagdollYaratCs::vfxListesi, scenedata::Required)
        .means("the crash effects, started by the crash and stopped 10 seconds later")
        .field("patlamaSes", &RagdollYaratCs::patlamaSes, scenedata::Required)
        .means("the explosion sound")
        .field("yanmaSes", &RagdollYaratCs::yanmaSes, scenedata::Required)
        .means("the burning sound, stopped with the effects")
        .field("isAI", &RagdollYaratCs::isAI)
        .means("an AI car: the crash kills its engine and leaves its effects on")
        .field("airbagAcma", &RagdollYaratCs::airbagAcma)
        .means("the crash opens the airbag");
    // The class tests one thing only, that the other object's tag is not "AI", so an untagged
    // object sets off the swap just as the player's car does.
    registry.add<RagdollAIYaratCS>("RagdollAIYaratCS")
        .field("prefab", &RagdollAIYaratCS::prefab, scenedata::Required)
        .means("the AI car's ragdoll driver, switched on when the player's car is hit")
        .field("surucuparca1", &RagdollAIYaratCS::surucuparca1, scenedata::Required)
        .means("the AI car's seated driver, switched off")
        .field("surucuparca2", &RagdollAIYaratCS::surucuparca2, scenedata::Required)
        .means("a second driver object, switched on");
    // Neither field is Required because an unset reference is a valid choice: onEnable then
    // returns quietly. Marking them Required would make the content check refuse templates that
    // keep the part attached.
    registry.add<DetachChildOnEnable>("DetachChildOnEnable")
        .field("parentObject", &DetachChildOnEnable::parentObject)
        .means(
            "unset, nothing is released; set, the child is released (from whatever parent it has)")
        .field("childObject", &DetachChildOnEnable::childObject)
        .means("the part that comes loose into the scene when this object is switched on");
}

void registerMusic(scenedata::Registry& registry) {
    // List order matters here, unlike in the two classes below, which play their clips in random
    // order. Only the mute button is Required, since it is the control that stays visible in both
    // states.
    registry.add<SoundtrackManager>("SoundtrackManager")
        .field("audioClips", &SoundtrackManager::audioClips)
        .means("the radio's playlist, in play order")
        .field("volumeSlider", &SoundtrackManager::volumeSlider)
        .means("the volume slider, shown while un-muted")
        .field("muteButton", &SoundtrackManager::muteButton, scenedata::Required)
        .means("the mute button, red while muted and green while playing")
        .field("nextButton", &SoundtrackManager::nextButton)
        .means("the next-clip button, shown while un-muted")
        .field("previousButton", &SoundtrackManager::previousButton)
        .means("the previous-clip button, shown while un-muted");
    registry.add<OtoSoundtrackSC>("OtoSoundtrackSC")
        .field("audioClips", &OtoSoundtrackSC::audioClips)
        .means("the playlist, played in a new shuffled order each pass");
    // The intro is not part of the passes: with an intro and three random clips, plays 2 to 4 form
    // the first pass and play 5 starts the next.
    registry.add<StartSoundtrackSC>("StartSoundtrackSC")
        .field("firstClip", &StartSoundtrackSC::firstClip)
        .means("the intro, played once first")
        .field("randomClips", &StartSoundtrackSC::randomClips)
        .means("the clips played after it, at random, each once per pass");
}

// The three classes are linked through data: AdsInitializer starts the first load on its
// interstitialAd, and VelmarAds shows its adloader. Both references should lead to the same ad
// unit, or a break would ask for an ad that nobody requested.
void registerAds(scenedata::Registry& registry) {
    // The ids are not Required because the class carries defaults, "Interstitial_Android" and
    // "Interstitial_iOS". The choice between them is made once, on creation, so changing a field
    // later has no effect.
    registry.add<InterstitialAd>("InterstitialAd")
        .field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId)
        .means("the full-screen ad unit's id on Android")
        .field("_iOsAdUnitId", &InterstitialAd::_iOsAdUnitId)
        .means("the full-screen ad unit's id on iOS")
        .operation("LoadAd", &InterstitialAd::LoadAd)
        .operation("ShowAd", &InterstitialAd::ShowAd);
    // _testMode is true unless data says otherwise, so live ads need an explicit false.
    registry.add<AdsInitializer>("AdsInitializer")
        .field("_androidGameId", &AdsInitializer::_androidGameId)
        .means("the ad network's game id on Android")
        .field("_iOSGameId", &AdsInitializer::_iOSGameId)
        .means("the ad network's game id on iOS")
        .field("_testMode", &AdsInitializer::_testMode)
        .means("asks the ad network for test ads")
        .field("interstitialAd", &AdsInitializer::interstitialAd, scenedata::Required)
        .means("the ad unit told to load once the ads have started");
    // Button data refers to the operations by these exact strings, unusual spelling included, so
    // they cannot be tidied here alone. The plain buttons have no operation in this class, which
    // only switches them on and off.
    registry.add<VelmarAds>("VelmarAds")
        .field("adloader", &VelmarAds::adloader, scenedata::Required)
        .means("the ad unit that shows the ad of an ad break")
        .field("restartBtn", &VelmarAds::restartBtn, scenedata::Required)
        .means("the plain Restart button (it loads its own level)")
        .field("menuBtn", &VelmarAds::menuBtn, scenedata::Required)
        .means("the plain Menu button")
        .field("restartBtnAds", &VelmarAds::restartBtnAds, scenedata::Required)
        .means("the Restart button of an ad break, shown at every third run end")
        .field("menuBtnAds", &VelmarAds::menuBtnAds, scenedata::Required)
        .means("the Menu button of an ad break, shown at every third run end")
        .operation("restartWithsAdsMethods", &VelmarAds::restartWithsAdsMethods)
        .operation("menuWithAdsMethod", &VelmarAds::menuWithAdsMethod);
}

void registerProps(scenedata::Registry& registry) {
    // A registration without fields still matters: it makes the type name known, which is all that
    // data needs to attach the component.
    registry.add<SpeedButtonSC>("SpeedButtonSC");
    registry.add<OnenableOFFRESSC>("OnenableOFFRESSC");
    // The bool's name has to match the parameter in the animator asset; the text here only informs
    // whoever writes the data.
    registry.add<GarajKapisiAcma>("GarajKapisiAcma")
        .field("sex", &GarajKapisiAcma::sex, scenedata::Required)
        .means("the door's animator; its bool \"yavak\" (open) is true while something stands in "
               "the doorway");
    registry.add<AnimBehaviour>("AnimBehaviour");
}

} // namespace

// Has to run before scene data that names these components is read. A new component needs an entry
// in one of the helpers, and a new helper needs a call here.
void registerGameComponents(scenedata::Registry& registry) {
    registerGarage(registry);
    registerLevels(registry);
    registerCrash(registry);
    registerMusic(registry);
    registerAds(registry);
    registerProps(registry);
}

// Instance fields start afresh with each scene, but these values belong to the classes and survive
// scene loads. Without the reset, a second game in the same process would begin with the previous
// one's car, level and count. Another static that carries state between scenes needs a line here
// too.
void resetSharedStatics() {
    CarSelector::carIndex = 0;
    LevelSecSC::gidilecekLevel.reset();
    // With a leftover count of 2, the very first run end would raise it to 3 and offer the ad
    // break at once, instead of at the third run end.
    VelmarAds::reklamSayisi = 0;
}

} // namespace game
