#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"
#include "support/Probe.hpp"

#include <gtest/gtest.h>

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using testing_support::Probe;

TEST(Destroy, ObjectIsAbsentAtOnceAndTornDownAtFrameEnd) {
    std::vector<std::string> j;
    Engine e;
    GameObject& o = e.createObject("o");
    o.setTag("Player");
    GameObject& child = o.createChild("child");
    auto& p = child.addComponent<Probe>(j, "p");
    Ref<GameObject> ref(o);
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(p);
    e.step();
    j.clear();

    p.atEveryFrame = [&](Probe&) { o.destroy(); };
    e.step();
    // The destroying frame: references and lookups see the object as gone at once...
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    // ...and the teardown ran at its end.
    EXPECT_EQ(j, (std::vector<std::string>{"p:everyFrame", "p:disable", "p:destroy"}));
    EXPECT_EQ(e.scenes().activeScene().roots().size(), 0u);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destroy, DestroyedObjectGetsNoMoreEveryFrameInItsFrame) {
    std::vector<std::string> j;
    Engine e;
    GameObject& a = e.createObject("a");
    GameObject& b = e.createObject("b");
    auto& pa = a.addComponent<Probe>(j, "a");
    b.addComponent<Probe>(j, "b");
    e.step();
    j.clear();
    pa.atEveryFrame = [&](Probe&) { b.destroy(); };
    e.step();
    EXPECT_EQ(j, (std::vector<std::string>{"a:everyFrame", "b:disable", "b:destroy"}));
}

TEST(Destroy, RefToReplacedObjectStaysFalse) {
    Engine e;
    Ref<GameObject> ref;
    EXPECT_FALSE(ref);
    GameObject& first = e.createObject("car");
    ref = Ref<GameObject>(first);
    EXPECT_TRUE(ref);
    first.destroy();
    GameObject& second = e.createObject("car");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ref.sameTarget(Ref<GameObject>(second)));
    e.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

namespace {
class NeedsTarget : public engine::Component {
public:
    std::string_view typeName() const override { return "NeedsTarget"; }
    Ref<GameObject> target;
    int moved = 0;
    void use() {
        if (!require(target, "target")) {
            return;
        }
        target->setPosition({1, 0, 0});
        ++moved;
    }
};
} // namespace

TEST(Destroy, AbsentRequiredReferenceLogsOneErrorAndSkips) {
    Engine e;
    testing_support::LogCapture log(e.log());
    auto& c = e.createObject("holder").addComponent<NeedsTarget>();
    c.use();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.entries()[0].message.find("NeedsTarget on 'holder'"), std::string::npos);
    EXPECT_NE(log.entries()[0].message.find("'target'"), std::string::npos);
    EXPECT_EQ(c.moved, 0);
    GameObject& t = e.createObject("t");
    c.target = t;
    c.use();
    EXPECT_EQ(c.moved, 1);
    t.destroy();
    c.use();
    EXPECT_EQ(c.moved, 1);
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(FindWithTag, SkipsInactiveAndDestroyedObjects) {
    Engine e;
    GameObject& hidden = e.createObject("hidden");
    hidden.setTag("Player");
    hidden.setActive(false);
    GameObject& parent = e.createObject("parent");
    GameObject& underInactive = parent.createChild("child");
    underInactive.setTag("Player");
    parent.setActive(false);
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    GameObject& doomed = e.createObject("doomed");
    doomed.setTag("Player");
    EXPECT_EQ(e.findWithTag("Player"), &doomed);
    doomed.destroy();
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    parent.setActive(true);
    EXPECT_EQ(e.findWithTag("Player"), &underInactive);
    underInactive.setTag("player");
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    EXPECT_EQ(e.findWithTag("player"), &underInactive);
    EXPECT_TRUE(underInactive.compareTag("player"));
    EXPECT_FALSE(underInactive.compareTag("Player"));
}
