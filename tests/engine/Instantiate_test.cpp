#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Engine;
using engine::GameObject;
using engine::ObjectTemplate;

/// Places two more of its own template when created: each instance doubles the work below it.
class SelfSpawner : public engine::Component {
public:
    explicit SelfSpawner(const ObjectTemplate*& templ, int& created)
        : templ_(templ), created_(created) {}
    std::string_view typeName() const override { return "SelfSpawner"; }

protected:
    void onCreation() override {
        ++created_;
        for (int i = 0; i < 2; ++i) {
            engine().instantiate(*templ_, {}, {});
        }
    }

private:
    const ObjectTemplate*& templ_;
    int& created_;
};

// A template that places itself would recurse until the stack or memory runs out; past the
// nesting limit the instantiation stops with one error, and the next one starts afresh.
TEST(Instantiate, ATemplateThatPlacesItselfStopsAtTheNestingLimitWithOneError) {
    Engine e;
    testing_support::LogCapture capture(e.log());
    const ObjectTemplate* self = nullptr;
    int created = 0;
    const ObjectTemplate templ("Loop", [&self, &created](GameObject& root) {
        root.addComponent<SelfSpawner>(self, created);
    });
    self = &templ;

    GameObject& first = e.instantiate(templ, {}, {});
    EXPECT_FALSE(first.isDestroyed());
    EXPECT_EQ(created, Engine::kMaxInstantiationDepth);
    ASSERT_EQ(capture.messages(engine::LogLevel::Error),
              std::vector<std::string>{"Instantiating template 'Loop' nested deeper than 32 "
                                       "instantiations (a template that places itself?); "
                                       "stopped"});

    created = 0;
    e.instantiate(templ, {}, {});
    EXPECT_EQ(created, Engine::kMaxInstantiationDepth);
    EXPECT_EQ(capture.messages(engine::LogLevel::Error).size(), 2u);
    e.step();
}

} // namespace
