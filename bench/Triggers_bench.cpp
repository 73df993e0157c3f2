// Triggers: one fixed physics step (pose sync, overlap detection, trigger events dispatched to
// the cars' components) over N moving cars with trigger volumes, against Bullet's own collision
// pass over the same shapes at the same poses in a bare collision world; the step over 10,000
// cars against the step over 1,000; and the step over 1,000 cars beside 10,000 parked posts.
//
// The cars drive in lanes of 20 at a constant density (so 10,000 cars cover ten times the
// ground of 1,000), each at its own speed, wrapping round at the end of their lane: they
// overtake through each other, so every step has enters, stays and exits. Moving them is game
// work, done with the timer paused on both sides.
//
// Beside them, for the peer engines: a whole frame of 1,000 such cars, each moved by its own
// component, at one fixed step a frame (a frame of 0.02 s), driving on without jumps as the
// peer's do; and the teardown of all the cars at once, 10,000 against 1,000.

#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Figures.hpp"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCarsPerLane = 20;
constexpr float kLaneWidth = 4;
constexpr float kLaneLength = 200;
constexpr float kStep = 0.02f;
/// The traffic is this many steps under way at step 0, so that some cars overlap from the start.
constexpr std::uint64_t kUnderWay = 150;
constexpr std::uint64_t kWarmUpSteps = 5;
/// The frame variant's frames before the timed ones: with the warm-up steps, the peer's ten.
constexpr int kPeerWarmUpFrames = 5;
/// The timed steps go round a window of this many steps, so that a short run and a long one
/// see the same traffic.
constexpr std::uint64_t kCycle = 25;
/// The speeds repeat every this many cars: 10,000 cars are ten side-by-side copies of 1,000.
constexpr int kPattern = 1'000;
const engine::Vector3 kCarSize{1.8f, 1.4f, 4.4f};
const engine::Vector3 kCarCentre{0, 0.7f, 0};

/// Where car `index` is after `step` fixed steps. With `inCycle`, steps past the warm-up go
/// round the cycle (the cars jump back at its end); without, the cars drive on.
engine::Vector3 carPosition(int index, std::uint64_t step, bool inCycle = true) {
    const int lane = index / kCarsPerLane;
    const int place = index % kCarsPerLane;
    const float speed = 5.0f + static_cast<float>((index % kPattern * 7) % 11); // 5..15 units/s
    const float start = static_cast<float>(place) * (kLaneLength / kCarsPerLane);
    if (inCycle && step > kWarmUpSteps) {
        step = kWarmUpSteps + 1 + (step - kWarmUpSteps - 1) % kCycle;
    }
    const float z =
        std::fmod(start + speed * kStep * static_cast<float>(step + kUnderWay), kLaneLength);
    return {static_cast<float>(lane) * kLaneWidth, 0, z};
}

/// Counts the trigger events its car's volume receives.
class ContactCounter : public engine::Component {
public:
    std::string_view typeName() const override { return "ContactCounter"; }
    std::uint64_t events() const { return changes_ + stays_; }
    /// Enters and exits only.
    std::uint64_t changes() const { return changes_; }

protected:
    void triggerEnter(engine::Collider&) override { ++changes_; }
    void triggerStay(engine::Collider&) override { ++stays_; }
    void triggerExit(engine::Collider&) override { ++changes_; }

private:
    std::uint64_t changes_ = 0;
    std::uint64_t stays_ = 0;
};

/// Drives its car along its lane, one fixed step a frame, as game code would.
class LaneDriver : public engine::Component {
public:
    LaneDriver(int index, std::uint64_t step) : index_(index), step_(step) {}
    std::string_view typeName() const override { return "LaneDriver"; }

protected:
    void everyFrame() override { gameObject().setPosition(carPosition(index_, ++step_, false)); }

private:
    int index_;
    std::uint64_t step_;
};

struct Traffic {
    engine::Engine engine;
    std::vector<engine::GameObject*> cars;
    std::vector<ContactCounter*> counters;
    std::uint64_t step = 0; ///< the next fixed step

    explicit Traffic(int count, engine::EngineConfig config = {}) : engine(config) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& car = engine.createObject("car " + std::to_string(i));
            car.setPosition(carPosition(i, 0));
            auto& collider = car.addComponent<engine::Collider>();
            collider.size = kCarSize;
            collider.centre = kCarCentre;
            collider.isTrigger = true;
            counters.push_back(&car.addComponent<ContactCounter>());
            cars.push_back(&car);
        }
        engine.run(2);
        // The first steps, in which every car enters the volumes it starts in.
        for (step = 1; step <= kWarmUpSteps; ++step) {
            moveTo(step);
            engine.physics().step();
        }
    }

    void moveTo(std::uint64_t at) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            cars[i]->setPosition(carPosition(static_cast<int>(i), at));
        }
    }

    std::uint64_t events() const {
        std::uint64_t sum = 0;
        for (const ContactCounter* c : counters) {
            sum += c->events();
        }
        return sum;
    }
    std::uint64_t changes() const {
        std::uint64_t sum = 0;
        for (const ContactCounter* c : counters) {
            sum += c->changes();
        }
        return sum;
    }
};

/// Times one fixed step of the traffic after moving it, the moving untimed.
void timeSteps(benchmark::State& state, Traffic& traffic) {
    engine::PhysicsWorld& physics = traffic.engine.physics();
    const std::uint64_t before = traffic.events();
    for (auto _ : state) {
        state.PauseTiming();
        traffic.moveTo(traffic.step++);
        state.ResumeTiming();
        physics.step();
    }
    state.counters["events_per_step"] = benchmark::Counter(
        static_cast<double>(traffic.events() - before) / static_cast<double>(state.iterations()));
    if (traffic.events() == before) {
        state.SkipWithError("no trigger event reached a car");
    }
}

void BM_Triggers_Step(benchmark::State& state) {
    Traffic traffic(static_cast<int>(state.range(0)));
    timeSteps(state, traffic);
}
BENCHMARK(BM_Triggers_Step)->Arg(1'000)->Arg(10'000);

/// The same step over 1,000 cars with posts parked along the lanes, on a layer of their own
/// that the cars' volumes do not report: what scenery that never moves costs a step.
void BM_Triggers_Parked(benchmark::State& state) {
    constexpr int kSceneryLayer = 9;
    Traffic traffic(1'000);
    for (engine::GameObject* car : traffic.cars) {
        car->getComponent<engine::Collider>()->contactLayers = engine::LayerMask{1u};
    }
    const auto posts = static_cast<int>(state.range(0));
    for (int i = 0; i < posts; ++i) {
        // Between two lanes, where the lanes' cars reach along the sweep.
        const int lane = i % (1'000 / kCarsPerLane);
        const float z = static_cast<float>(i / (1'000 / kCarsPerLane)) * kLaneLength /
                        static_cast<float>(posts / (1'000 / kCarsPerLane));
        engine::GameObject& post = traffic.engine.createObject("post " + std::to_string(i));
        post.setLayer(kSceneryLayer);
        post.setPosition({static_cast<float>(lane) * kLaneWidth + kLaneWidth / 2, 0, z});
        post.addComponent<engine::Collider>().size = {0.3f, 4, 0.3f};
    }
    traffic.engine.physics().step();
    timeSteps(state, traffic);
}
BENCHMARK(BM_Triggers_Parked)->Arg(10'000);

/// Bullet's own collision pass over the same boxes, set up as a user of Bullet would for this
/// job: trigger objects (no contact response), boxes without margin, and the dynamic tree's
/// broadphase with velocity prediction, its fastest setting for boxes that move every step.
class BulletTraffic {
public:
    explicit BulletTraffic(int count) {
        broadphase_.m_prediction = 0.5f;
        box_.setMargin(0);
        for (int i = 0; i < count; ++i) {
            auto& object = *objects_.emplace_back(std::make_unique<btCollisionObject>());
            object.setCollisionShape(&box_);
            object.setCollisionFlags(object.getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Placed before it is added: boxes all added at the origin would first make a
            // pair of every two (50 million for 10,000), which the pair cache then unmakes.
            object.setWorldTransform(pose(i, 0));
            world_.addCollisionObject(&object);
        }
    }
    ~BulletTraffic() {
        for (auto& object : objects_) {
            world_.removeCollisionObject(object.get());
        }
    }
    void moveTo(std::uint64_t step) {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            objects_[i]->setWorldTransform(pose(static_cast<int>(i), step));
        }
    }
    void pass() { world_.performDiscreteCollisionDetection(); }

private:
    static btTransform pose(int index, std::uint64_t step) {
        const engine::Vector3 p = carPosition(index, step) + kCarCentre;
        return btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z});
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    btBoxShape box_{btVector3(kCarSize.x, kCarSize.y, kCarSize.z) * 0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

void BM_Triggers_BulletPass(benchmark::State& state) {
    BulletTraffic bullet(static_cast<int>(state.range(0)));
    std::uint64_t step = 0;
    for (; step <= kWarmUpSteps; ++step) {
        bullet.moveTo(step);
        bullet.pass();
    }
    for (auto _ : state) {
        state.PauseTiming();
        bullet.moveTo(step++);
        state.ResumeTiming();
        bullet.pass();
    }
}
BENCHMARK(BM_Triggers_BulletPass)->Arg(1'000)->Arg(10'000);

void BM_Triggers_Frame(benchmark::State& state) {
    engine::EngineConfig config;
    config.realStep = engine::Time::fixedDeltaTime(); // one fixed step a frame
    Traffic traffic(static_cast<int>(state.range(0)), config);
    for (std::size_t i = 0; i < traffic.cars.size(); ++i) {
        traffic.cars[i]->addComponent<LaneDriver>(static_cast<int>(i), traffic.step);
    }
    traffic.engine.run(kPeerWarmUpFrames); // the drivers' first frames
    const std::uint64_t eventsBefore = traffic.events();
    const std::uint64_t before = traffic.changes();
    for (auto _ : state) {
        traffic.engine.step();
    }
    if (traffic.events() == eventsBefore) {
        state.SkipWithError("no trigger event reached a car");
    }
    // The peer counts enters and exits, not stays.
    state.counters["events_per_frame"] =
        bench::perItem(static_cast<double>(traffic.changes() - before), state.iterations(), 1);
}
// As many frames as the peer times, so that both count the events of the same traffic.
BENCHMARK(BM_Triggers_Frame)->Arg(1'000)->Iterations(600);

/// Destroying every car and the frame that tears them down (a frame too short for a physics
/// step), against the same for fewer cars.
void BM_Triggers_Teardown(benchmark::State& state) {
    engine::EngineConfig config;
    config.realStep = 1e-6;
    for (auto _ : state) {
        state.PauseTiming();
        auto traffic = std::make_unique<Traffic>(static_cast<int>(state.range(0)), config);
        const std::size_t before = traffic->engine.physics().colliderCount();
        state.ResumeTiming();
        for (engine::GameObject* car : traffic->cars) {
            car->destroy();
        }
        traffic->engine.step();
        state.PauseTiming();
        if (before != traffic->cars.size() || traffic->engine.physics().colliderCount() != 0) {
            state.SkipWithError("the cars' colliders were not all there, or not all gone");
        }
        traffic.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Triggers_Teardown)->Arg(1'000)->Arg(10'000)->Iterations(10);

} // namespace
