#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>
#include <vector>

namespace game {

/// The garage's car carousel: shows one car at a time on the display stand, and the next and
/// previous buttons step through the cars with wrap-around. The car on display is the chosen
/// car; its place in the carousel lives in `carIndex`, which the level's car spawner reads.
///
/// On its first frame the carousel sets the global time scale to 1 (a level may have been left
/// in slow motion) and shows the car at `carIndex`. Each display destroys the car shown before
/// and makes a fresh instance, at the root of the active scene.
///
/// An empty `carPrefabs` is reported once, at the first frame; the carousel then shows nothing
/// and the buttons do nothing.
class CarSelector : public engine::Component {
public:
    std::string_view typeName() const override { return "CarSelector"; }

    /// Index into `carPrefabs` of the car on display: the chosen car. 0 at process start; kept
    /// for the life of the process, never saved. Written only by the carousel.
    static inline int carIndex = 0;

    // Configured.
    /// The cars of the carousel, in carousel order (the same order as the spawner's cars).
    /// Required; no entry may be none.
    std::vector<engine::TemplateRef> carPrefabs;
    /// The display stand: the shown car stands at its world position and world rotation.
    /// Required.
    engine::Ref<engine::GameObject> carDisplayTransform;

    /// Steps to the next car, turning the last into the first, and shows it.
    void NextCar();
    /// Steps to the previous car, turning the first into the last, and shows it.
    void PreviousCar();

    /// The instance on display; absent before the first frame.
    engine::Ref<engine::GameObject> currentCar() const { return currentCar_; }

protected:
    void onFirstFrame() override;

private:
    void DisplayCar();
    int count() const { return static_cast<int>(carPrefabs.size()); }

    engine::Ref<engine::GameObject> currentCar_;
};

} // namespace game
