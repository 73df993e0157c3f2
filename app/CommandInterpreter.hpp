#pragma once

#include "app/GameSession.hpp"
#include "app/LogPrinter.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The result of one command.
struct CommandResult {
    enum class Status { Ok, Error, Failed, Quit };
    Status status = Status::Ok;
    /// For Error: what was wrong with the command. For Failed: "expected …, got …".
    std::string message;
};

/// Runs the commands of `carcrash play` and `carcrash run` against a game session:
///
///   click PATH                 click the button at PATH of the active scene
///   slide PATH VALUE           move the slider at PATH to VALUE
///   press KEY | hold KEY | release KEY
///                              tap a key for one frame, hold it, let it go
///   drive THROTTLE STEER       the player's car input, each in -1..1
///   wait N | wait Ns | wait Nf wait N seconds (real time) or N frames
///   wait-scene NAME [SECONDS]  wait until NAME is the active scene and its components have
///                              had their first frame (at most 30 s by default)
///   skip-ad                    skip the interstitial ad on screen
///   ads-fill on|off            whether the ad network has ads to serve
///   state                      show the active scene, car on display, visible buttons,
///                              time scale and the clips playing
///   filter [TEXT]              show only log lines containing TEXT (none: show all)
///   set PATH COMPONENT.FIELD VALUE   change a configured value (its on-edit runs)
///   restart                    close the game and start it again, same settings file
///   help                       list the commands
///   quit
///   expect log [LEVEL] "TEXT"  a line containing TEXT was written since the last expectation;
///                              it and the lines before it are used up, later ones stay
///   expect no-log "TEXT"       no such line was written since the last expectation
///   expect active PATH | expect inactive PATH | expect scene NAME
///   expect field PATH COMPONENT.FIELD VALUE
///   expect animator PATH STATE  the animator at PATH is in STATE
///   expect position PATH X Y Z [TOLERANCE]   world position, within 0.01 by default
///   expect scale PATH X Y Z [TOLERANCE]      world scale, the same way
///   expect playing PATH [CLIP] | expect not-playing PATH   the audio source at PATH
///   expect speed PATH VALUE [TOLERANCE]     the car at PATH, along its forward
///   expect timescale VALUE
///
/// A bad command or path gives a one-line error and changes nothing; the game goes on.
class CommandInterpreter {
public:
    CommandInterpreter(GameSession& session, std::ostream& out, LogPrinter& printer);
    ~CommandInterpreter();
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    CommandResult execute(std::string_view line);

private:
    using Words = std::vector<std::string>;
    void attach(engine::Engine& engine);
    CommandResult click(const Words& w);
    CommandResult slide(const Words& w);
    CommandResult key(const Words& w);
    CommandResult drive(const Words& w);
    CommandResult wait(const Words& w);
    CommandResult waitScene(const Words& w);
    CommandResult skipAd();
    CommandResult state();
    CommandResult set(const Words& w);
    CommandResult expect(const Words& w);
    CommandResult expectLog(const Words& w, bool present);
    CommandResult expectField(const Words& w);
    CommandResult expectAnimator(const Words& w);
    CommandResult expectVector(const Words& w);
    CommandResult expectSpeed(const Words& w);
    CommandResult expectPlaying(const Words& w, bool playing);
    engine::GameObject* object(const std::string& path, std::string& error) const;
    /// The first component of kind T on the object at `path`; null with `error` saying why
    /// ("no <what> there" when the object has none).
    template <class T>
    T* componentAt(const std::string& path, const char* what, std::string& error) const {
        engine::GameObject* o = object(path, error);
        T* c = o != nullptr ? o->getComponent<T>() : nullptr;
        if (o != nullptr && c == nullptr) {
            error = std::string("no ") + what + " there";
        }
        return c;
    }
    engine::Component* component(const std::string& path, const std::string& kindDotField,
                                 std::string& field, std::string& error) const;

    GameSession& session_;
    std::ostream& out_;
    LogPrinter& printer_;
    std::vector<engine::LogEntry> recent_; // lines since the last expectation
};

} // namespace app
