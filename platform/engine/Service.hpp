#pragma once

namespace engine {

class Engine;

/// A package service owned by the engine (the ads SDK, for example). The engine calls
/// `update` once per frame, after the due routines and before audio advances; a service
/// delivers its callbacks there, on the main thread.
class Service {
public:
    virtual ~Service() = default;
    /// `realSeconds`: real time since the previous frame (unscaled).
    virtual void update(Engine& engine, double realSeconds) = 0;
};

} // namespace engine
