#pragma once

#include "platform/engine/Collider.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

/// A component that records every call it receives, as "name:hook", into a shared journal.
/// Optional actions run inside a hook, so tests can watch what a hook may do.
class Probe : public engine::Component {
public:
    explicit Probe(std::vector<std::string>& journal, std::string name = "probe")
        : journal_(journal), name_(std::move(name)) {}
    std::string_view typeName() const override { return "Probe"; }

    std::function<void(Probe&)> atCreation, atEnable, atFirstFrame, atEveryFrame;

protected:
    void onCreation() override { record("creation", atCreation); }
    void onEnable() override { record("enable", atEnable); }
    void onDisable() override { record("disable", nullptr); }
    void onFirstFrame() override { record("firstFrame", atFirstFrame); }
    void everyFrame() override { record("everyFrame", atEveryFrame); }
    void onDestroy() override { record("destroy", nullptr); }

private:
    void record(const char* hook, const std::function<void(Probe&)>& action) {
        journal_.push_back(name_ + ":" + hook);
        if (action) {
            action(*this);
        }
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

/// A component that records the trigger calls of its object, as "enter:OTHER", "stay:OTHER" and
/// "exit:OTHER", where OTHER is what `tell` says of the other collider (by default the name of
/// its object), into a shared journal.
class TriggerProbe : public engine::Component {
public:
    using Tell = std::function<std::string(engine::Collider&)>;
    explicit TriggerProbe(std::vector<std::string>& journal, Tell tell = {})
        : journal_(journal), tell_(std::move(tell)) {}
    std::string_view typeName() const override { return "TriggerProbe"; }

protected:
    void triggerEnter(engine::Collider& other) override { record("enter", other); }
    void triggerStay(engine::Collider& other) override { record("stay", other); }
    void triggerExit(engine::Collider& other) override { record("exit", other); }

private:
    void record(const char* hook, engine::Collider& other) {
        journal_.push_back(std::string(hook) + ":" +
                           (tell_ ? tell_(other) : other.object().name()));
    }
    std::vector<std::string>& journal_;
    Tell tell_;
};

/// A component without per-frame work.
class Quiet : public engine::Component {
public:
    std::string_view typeName() const override { return "Quiet"; }
};

} // namespace testing_support
