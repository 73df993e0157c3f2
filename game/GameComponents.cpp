#include "game/GameComponents.hpp"

#include "game/crash/DetachChildOnEnable.hpp"
#include "game/crash/RagdollAIYaratCS.hpp"
#include "game/crash/RagdollYaratCs.hpp"
#include "game/music/OtoSoundtrackSC.hpp"
#include "game/music/SoundtrackManager.hpp"
#include "game/music/StartSoundtrackSC.hpp"
#include "game/props/AnimBehaviour.hpp"
#include "game/props/GarajKapisiAcma.hpp"
#include "platform/scenedata/Registry.hpp"

namespace game {

namespace {

void registerCrash(scenedata::Registry& registry) {
    registry.add<RagdollYaratCs>("RagdollYaratCs")
        .field("prefab", &RagdollYaratCs::prefab)
        .field("surucuparca1", &RagdollYaratCs::surucuparca1)
        .field("surucuparca2", &RagdollYaratCs::surucuparca2)
        .field("airbag", &RagdollYaratCs::airbag)
        .field("tetiklemeKatmanlari", &RagdollYaratCs::tetiklemeKatmanlari)
        .field("tetiklemeKatmanlari2", &RagdollYaratCs::tetiklemeKatmanlari2)
        .field("motorKapat", &RagdollYaratCs::motorKapat)
        .field("vfxListesi", &RagdollYaratCs::vfxListesi)
        .field("patlamaSes", &RagdollYaratCs::patlamaSes)
        .field("yanmaSes", &RagdollYaratCs::yanmaSes)
        .field("isAI", &RagdollYaratCs::isAI)
        .field("airbagAcma", &RagdollYaratCs::airbagAcma);
    registry.add<RagdollAIYaratCS>("RagdollAIYaratCS")
        .field("prefab", &RagdollAIYaratCS::prefab)
        .field("surucuparca1", &RagdollAIYaratCS::surucuparca1)
        .field("surucuparca2", &RagdollAIYaratCS::surucuparca2);
    registry.add<DetachChildOnEnable>("DetachChildOnEnable")
        .field("parentObject", &DetachChildOnEnable::parentObject)
        .field("childObject", &DetachChildOnEnable::childObject);
}

void registerMusic(scenedata::Registry& registry) {
    registry.add<SoundtrackManager>("SoundtrackManager")
        .field("audioClips", &SoundtrackManager::audioClips)
        .field("volumeSlider", &SoundtrackManager::volumeSlider)
        .field("muteButton", &SoundtrackManager::muteButton)
        .field("nextButton", &SoundtrackManager::nextButton)
        .field("previousButton", &SoundtrackManager::previousButton);
    registry.add<OtoSoundtrackSC>("OtoSoundtrackSC").field("audioClips", &OtoSoundtrackSC::audioClips);
    registry.add<StartSoundtrackSC>("StartSoundtrackSC")
        .field("firstClip", &StartSoundtrackSC::firstClip)
        .field("randomClips", &StartSoundtrackSC::randomClips);
}

void registerProps(scenedata::Registry& registry) {
    registry.add<GarajKapisiAcma>("GarajKapisiAcma").field("sex", &GarajKapisiAcma::sex);
    registry.add<AnimBehaviour>("AnimBehaviour");
}

} // namespace

void registerGameComponents(scenedata::Registry& registry) {
    registerCrash(registry);
    registerMusic(registry);
    registerProps(registry);
}

void resetSharedStatics() {}

} // namespace game
