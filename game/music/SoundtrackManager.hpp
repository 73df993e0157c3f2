#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Slider.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

/// The radio: plays `audioClips` one after the other in list order, round and round, with a mute
/// button, a volume slider and next and previous buttons that it binds to itself on its first
/// frame.
///
/// It starts muted and silent; the first click on the mute button plays the entry at index 1
/// (index 0 comes after the last entry). While muted the mute button's image is tinted
/// `mutedColor` and the slider and the next and previous buttons are hidden; while un-muted
/// the image is `unmutedColor` and the other widgets are shown. A clip that ends is followed by
/// the next entry on the following frame. Un-muting never resumes the clip that muting
/// paused: it starts the next entry from its beginning. Nothing is stored.
///
/// The player is the audio source on the component's own object, or one added there at the
/// first frame; it should not loop (the list would never advance) and should not play by
/// itself (the set-up neither stops nor mutes it).
class SoundtrackManager : public engine::Component {
public:
    std::string_view typeName() const override { return "SoundtrackManager"; }

    // Configured.

    /// The playlist in play order; may be empty (nothing plays); a null entry plays nothing
    /// and is passed over on the next frame.
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    /// Optional volume control; its value goes to the source's volume unchanged, so a range
    /// of 0 to 1 is expected. Set to 0.5 at the first frame.
    engine::Ref<engine::Slider> volumeSlider;
    /// Mutes and un-mutes; its object carries the image whose tint shows the state. Required.
    /// When it is absent at run time the radio never un-mutes; without it or without that image
    /// the tint is skipped, with one error line at the first frame.
    engine::Ref<engine::Button> muteButton;
    /// Optional: skips to the next entry.
    engine::Ref<engine::Button> nextButton;
    /// Optional: goes back to the previous entry.
    engine::Ref<engine::Button> previousButton;

    /// The mute button's tint while muted and while un-muted; fixed values of the class.
    static constexpr engine::Colour mutedColor = engine::Colour::red();
    static constexpr engine::Colour unmutedColor = engine::Colour::green();

    /// The radio's own mute state; true at start, while the source's own mute flag is left
    /// as it is until the first toggle.
    bool isMuted() const { return isMuted_; }
    /// Index into `audioClips` of the entry started last; 0 at start.
    int currentClipIndex() const { return currentClipIndex_; }
    /// The player, set at the first frame.
    const engine::Ref<engine::AudioSource>& audioSource() const { return audioSource_; }

protected:
    /// Finds or adds the player, binds the widgets, sets the volume and the slider to 0.5 and
    /// shows the muted state. Plays nothing.
    void onFirstFrame() override;
    /// Starts the next entry when the source has stopped and the radio is not muted.
    void everyFrame() override;

private:
    void PlayNextClip();
    void PlayPreviousClip();
    /// Sets the source's volume while un-muted; ignored (not remembered) while muted.
    void SetVolume(float volume);
    void ToggleMute();
    void UpdateButtonColor();
    void UpdateUIVisibility();

    void playEntry(int index);
    /// The image on the mute button's object; null when there is no button or no image, each
    /// fault reported once for the component's life.
    engine::Image* muteImage();

    engine::Ref<engine::AudioSource> audioSource_;
    int currentClipIndex_ = 0;
    bool isMuted_ = true;
};

} // namespace game
