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

void registerGarage(scenedata::Registry& registry) {
    registry.add<CarSelector>("CarSelector")
        .field("carPrefabs", &CarSelector::carPrefabs, scenedata::Required)
        .field("carDisplayTransform", &CarSelector::carDisplayTransform, scenedata::Required)
        .placesAtStart("carPrefabs")
        .operation("NextCar", &CarSelector::NextCar)
        .operation("PreviousCar", &CarSelector::PreviousCar);
    registry.add<AutoRotateCamera>("AutoRotateCamera")
        .field("targetObject", &AutoRotateCamera::targetObject, scenedata::Required)
        .field("playerRotationSpeed", &AutoRotateCamera::playerRotationSpeed)
        .field("busRotationSpeed", &AutoRotateCamera::busRotationSpeed)
        .field("distanceChangeSpeed", &AutoRotateCamera::distanceChangeSpeed);
    registry.add<RenkSecSC>("RenkSecSC")
        .field("standartMateryal", &RenkSecSC::standartMateryal, scenedata::Required)
        .operation("RenkAyarla", &RenkSecSC::RenkAyarla);
    registry.add<RenkYukleSC>("RenkYukleSC")
        .field("standartMateryal", &RenkYukleSC::standartMateryal, scenedata::Required);
    registry.add<colorButtonAcKapaSC>("colorButtonAcKapaSC")
        .field("panel", &colorButtonAcKapaSC::panel, scenedata::Required)
        .operation("PaneliAcKapa", &colorButtonAcKapaSC::PaneliAcKapa);
}

void registerLevels(scenedata::Registry& registry) {
    registry.add<LevelSecSC>("LevelSecSC")
        .field("resimListesi", &LevelSecSC::resimListesi)
        .field("gosterilecekResim", &LevelSecSC::gosterilecekResim, scenedata::Required)
        .field("yuklemePaneli", &LevelSecSC::yuklemePaneli)
        .operation("OncekiResim", &LevelSecSC::OncekiResim)
        .operation("YeniResim", &LevelSecSC::YeniResim)
        .operation("LevelGit", &LevelSecSC::LevelGit);
    registry.add<LevelManager>("LevelManager")
        .field("gidilecekLevel", &LevelManager::gidilecekLevel)
        .field("yuklemePaneli", &LevelManager::yuklemePaneli)
        .operation("LevelGit", &LevelManager::LevelGit);
    registry.add<ResimdegistirSC>("ResimdegistirSC")
        .field("panelImage", &ResimdegistirSC::panelImage, scenedata::Required)
        .field("imageList", &ResimdegistirSC::imageList, scenedata::Required);
    registry.add<CarSpawner>("CarSpawner")
        .field("carPrefabs", &CarSpawner::carPrefabs, scenedata::Required)
        .field("spawnPoint", &CarSpawner::spawnPoint, scenedata::Required)
        .placesAtStart("carPrefabs");
    registry.add<RandomSpawnerSC>("RandomSpawnerSC")
        .field("objectsToSpawn", &RandomSpawnerSC::objectsToSpawn, scenedata::Required)
        .field("numberOfObjectsToSpawn", &RandomSpawnerSC::numberOfObjectsToSpawn)
        .field("spawnPoints", &RandomSpawnerSC::spawnPoints, scenedata::Required)
        .placesAtStart("objectsToSpawn");
    registry.add<OptimizedRandomSpawner>("OptimizedRandomSpawner")
        .field("prefabs", &OptimizedRandomSpawner::prefabs, scenedata::Required)
        .field("spawnPoints", &OptimizedRandomSpawner::spawnPoints, scenedata::Required)
        .placesAtStart("prefabs");
}

void registerCrash(scenedata::Registry& registry) {
    registry.add<RagdollYaratCs>("RagdollYaratCs")
        .field("prefab", &RagdollYaratCs::prefab, scenedata::Required)
        .field("surucuparca1", &RagdollYaratCs::surucuparca1, scenedata::Required)
        .field("surucuparca2", &RagdollYaratCs::surucuparca2, scenedata::Required)
        .field("airbag", &RagdollYaratCs::airbag, scenedata::Required)
        .field("tetiklemeKatmanlari", &RagdollYaratCs::tetiklemeKatmanlari)
        .field("tetiklemeKatmanlari2", &RagdollYaratCs::tetiklemeKatmanlari2)
        .field("motorKapat", &RagdollYaratCs::motorKapat)
        .field("vfxListesi", &RagdollYaratCs::vfxListesi, scenedata::Required)
        .field("patlamaSes", &RagdollYaratCs::patlamaSes, scenedata::Required)
        .field("yanmaSes", &RagdollYaratCs::yanmaSes, scenedata::Required)
        .field("isAI", &RagdollYaratCs::isAI)
        .field("airbagAcma", &RagdollYaratCs::airbagAcma);
    registry.add<RagdollAIYaratCS>("RagdollAIYaratCS")
        .field("prefab", &RagdollAIYaratCS::prefab, scenedata::Required)
        .field("surucuparca1", &RagdollAIYaratCS::surucuparca1, scenedata::Required)
        .field("surucuparca2", &RagdollAIYaratCS::surucuparca2, scenedata::Required);
    registry.add<DetachChildOnEnable>("DetachChildOnEnable")
        .field("parentObject", &DetachChildOnEnable::parentObject)
        .field("childObject", &DetachChildOnEnable::childObject);
}

void registerMusic(scenedata::Registry& registry) {
    registry.add<SoundtrackManager>("SoundtrackManager")
        .field("audioClips", &SoundtrackManager::audioClips)
        .field("volumeSlider", &SoundtrackManager::volumeSlider)
        .field("muteButton", &SoundtrackManager::muteButton, scenedata::Required)
        .field("nextButton", &SoundtrackManager::nextButton)
        .field("previousButton", &SoundtrackManager::previousButton);
    registry.add<OtoSoundtrackSC>("OtoSoundtrackSC")
        .field("audioClips", &OtoSoundtrackSC::audioClips);
    registry.add<StartSoundtrackSC>("StartSoundtrackSC")
        .field("firstClip", &StartSoundtrackSC::firstClip)
        .field("randomClips", &StartSoundtrackSC::randomClips);
}

void registerAds(scenedata::Registry& registry) {
    registry.add<InterstitialAd>("InterstitialAd")
        .field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId)
        .field("_iOsAdUnitId", &InterstitialAd::_iOsAdUnitId)
        .operation("LoadAd", &InterstitialAd::LoadAd)
        .operation("ShowAd", &InterstitialAd::ShowAd);
    registry.add<AdsInitializer>("AdsInitializer")
        .field("_androidGameId", &AdsInitializer::_androidGameId)
        .field("_iOSGameId", &AdsInitializer::_iOSGameId)
        .field("_testMode", &AdsInitializer::_testMode)
        .field("interstitialAd", &AdsInitializer::interstitialAd, scenedata::Required);
    registry.add<VelmarAds>("VelmarAds")
        .field("adloader", &VelmarAds::adloader, scenedata::Required)
        .field("restartBtn", &VelmarAds::restartBtn, scenedata::Required)
        .field("menuBtn", &VelmarAds::menuBtn, scenedata::Required)
        .field("restartBtnAds", &VelmarAds::restartBtnAds, scenedata::Required)
        .field("menuBtnAds", &VelmarAds::menuBtnAds, scenedata::Required)
        .operation("restartWithsAdsMethods", &VelmarAds::restartWithsAdsMethods)
        .operation("menuWithAdsMethod", &VelmarAds::menuWithAdsMethod);
}

void registerProps(scenedata::Registry& registry) {
    registry.add<SpeedButtonSC>("SpeedButtonSC");
    registry.add<OnenableOFFRESSC>("OnenableOFFRESSC");
    registry.add<GarajKapisiAcma>("GarajKapisiAcma")
        .field("sex", &GarajKapisiAcma::sex, scenedata::Required);
    registry.add<AnimBehaviour>("AnimBehaviour");
}

} // namespace

void registerGameComponents(scenedata::Registry& registry) {
    registerGarage(registry);
    registerLevels(registry);
    registerCrash(registry);
    registerMusic(registry);
    registerAds(registry);
    registerProps(registry);
}

void resetSharedStatics() {
    CarSelector::carIndex = 0;
    LevelSecSC::gidilecekLevel.reset();
    VelmarAds::reklamSayisi = 0;
}

} // namespace game
