/*
 * Checks what becomes of an object after destroy(). References and tag lookups lose it and its
 * children at once, while the disable and destroy calls of its components wait for the end of the
 * frame; so some checks come straight after destroy() and others after a step. Probes write the
 * calls they get to a journal, which shows their order. Further tests cover the report a component
 * makes when a reference it requires is absent, and which objects a tag lookup passes over.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"
#include "support/Probe.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    // Gets the calls of the first frame out of the way, so that the journal holds only those of
    // the destroying frame.
    e.step();
    j.clear();

    // The probe sits on the child and destroys the parent from within its own call, so the journal
    // also shows that the teardown reaches the children.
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
    // a was made first and has its turn before b, so b is destroyed while its own call of this
    // frame is still to come.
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
    // Made under the same name while the first still awaits its teardown: the reference must not
    // pass over to it, neither now nor after the step.
    GameObject& second = e.createObject("car");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ref.sameTarget(Ref<GameObject>(second)));
    e.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

namespace {
// Uses its references only through require(), which returns false and logs an error when the
// target is absent. moved counts the uses that got past that check, so a skipped one leaves it
// unchanged.
class NeedsTarget : public engine::Component {
public:
    std::string_view typeName() const override { return "NeedsTarget"; }
    Ref<GameObject> target;
    Ref<GameObject> spare;
    int moved = 0;
    void use() {
        if (!require(target, "target")) {
            return;
        }
        target->setPosition({1, 0, 0});
        ++moved;
    }
    // Only the report matters here, so the result is dropped on purpose.
    void useSpare() { static_cast<void>(require(spare, "spare")); }
};
} // namespace

TEST(Destroy, AnAbsentRequiredReferenceIsReportedOncePerComponentAndFieldAndSkips) {
    Engine e;
    testing_support::LogCapture log(e.log());
    auto& c = e.createObject("holder").addComponent<NeedsTarget>();
    c.use();
    c.use();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.entries()[0].message, "NeedsTarget on 'holder': required reference 'target' is "
                                        "not set; the operation is skipped");
    EXPECT_EQ(c.moved, 0);
    GameObject& t = e.createObject("t");
    c.target = t;
    c.use();
    EXPECT_EQ(c.moved, 1);
    t.destroy();
    // Now the target is absent because it was destroyed, not because it was never set. The use is
    // skipped all the same, but the field's one report is spent.
    c.use();
    EXPECT_EQ(c.moved, 1);
    EXPECT_EQ(log.entries().size(), 1u) << "the field was reported already";

    // Another field of the same component, and the same field of another component, are
    // faults of their own.
    c.useSpare();
    c.useSpare();
    auto& other = e.createObject("other").addComponent<NeedsTarget>();
    other.use();
    other.use();
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "NeedsTarget on 'holder': required reference 'target' is not set; the "
                  "operation is skipped",
                  "NeedsTarget on 'holder': required reference 'spare' is not set; the "
                  "operation is skipped",
                  "NeedsTarget on 'other': required reference 'target' is not set; the "
                  "operation is skipped"}));

    // A component made after another was torn down starts with no faults reported, even in
    // the same place of memory.
    c.gameObject().destroy();
    // Runs the teardown, without which the new holder could not get the old one's memory.
    e.step();
    e.createObject("holder").addComponent<NeedsTarget>().use();
    // Three faults from before and one new, though its text equals the first: reports are not held
    // back by their wording.
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 4u);
    EXPECT_EQ(log.messages(engine::LogLevel::Error).back(),
              "NeedsTarget on 'holder': required reference 'target' is not set; the operation "
              "is skipped");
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
    // Both tagged objects are passed over, one for being inactive itself and the other for its
    // inactive parent.
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    GameObject& doomed = e.createObject("doomed");
    doomed.setTag("Player");
    EXPECT_EQ(e.findWithTag("Player"), &doomed);
    doomed.destroy();
    // No step has run since destroy(): the lookup does not wait for the teardown.
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    parent.setActive(true);
    EXPECT_EQ(e.findWithTag("Player"), &underInactive);
    underInactive.setTag("player");
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    EXPECT_EQ(e.findWithTag("player"), &underInactive);
    EXPECT_TRUE(underInactive.compareTag("player"));
    EXPECT_FALSE(underInactive.compareTag("Player"));
}
