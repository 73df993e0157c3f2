// Physics on Bullet: one fixed step of the engine (the `fixedStep` handlers, where every car
// sets its drive, then PhysicsWorld::step: pose sync, the Bullet step, the poses written back,
// the trigger pass, the event point) with many cars, against Bullet's bare stepSimulation of the
// very same bodies and vehicles; the same traffic without the cars' trigger volumes; a car park
// of sleeping cars and static posts; one awake ragdoll; and a crash's dent on the bundled sedan's
// body.
//
// The cars are the bundled traffic car's shape: a 1.2 t body of one solid box, a trigger volume a
// little larger, four raycast wheels over a flat ground plane, driving at half throttle in lanes
// 4 m apart and 8 m nose to tail, so that they never touch: the cost of driving, not of crashes.

#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/physics/Dynamics.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Ragdoll.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Deformable.hpp"
#include "support/SehirLevel.hpp"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kStep = 0.02;
constexpr int kCarsPerLane = 20;

enum class Car { Driving, DrivingWithoutTrigger, Parked };

engine::ObjectTemplate carTemplate(Car kind) {
    return engine::ObjectTemplate("car", [kind](GameObject& root) {
        if (kind != Car::DrivingWithoutTrigger) {
            auto& volume = root.addComponent<engine::Collider>();
            volume.size = {1.8f, 1.4f, 4.4f};
            volume.centre = {0, 0.7f, 0};
            volume.isTrigger = true;
        }
        auto& solid = root.addComponent<engine::Collider>();
        solid.size = {1.7f, 0.9f, 4.2f};
        solid.centre = {0, 0.85f, 0};
        auto& body = root.addComponent<engine::Rigidbody>();
        body.mass = 1200;
        body.centreOfMass = Vector3{0, 0.5f, 0};
        body.startAsleep = kind == Car::Parked;
        auto& car = root.addComponent<vehicle::CarController>();
        car.parked = kind == Car::Parked;
        car.aiThrottle = 0.5f;
        car.maxSpeed = 10;
        const Vector3 corners[] = {{-0.8f, 0.35f, 1.408f},
                                   {0.8f, 0.35f, 1.408f},
                                   {-0.8f, 0.35f, -1.408f},
                                   {0.8f, 0.35f, -1.408f}};
        for (const Vector3 corner : corners) {
            GameObject& wheel = root.createChild("wheel");
            wheel.setLocalPosition(corner);
            car.wheels.emplace_back(wheel);
        }
    });
}

/// An engine with a ground plane and `cars` cars of `kind` in lanes along +Z.
std::unique_ptr<engine::Engine> traffic(int cars, Car kind) {
    auto e = std::make_unique<engine::Engine>();
    e->createObject("Ground").addComponent<engine::GroundPlane>();
    const engine::ObjectTemplate templ = carTemplate(kind);
    for (int i = 0; i < cars; ++i) {
        const float lane = static_cast<float>(i / kCarsPerLane);
        const float place = static_cast<float>(i % kCarsPerLane);
        e->instantiate(templ, {4 * lane, 0, 8 * place}, {});
    }
    return e;
}

/// The engine's fixed step, as Engine::step runs it.
void engineStep(engine::Engine& e) {
    e.fixedStep().raise(kStep);
    e.physics().step();
}

/// Cars driving, one engine step an iteration, after a second to get going.
void drive(benchmark::State& state, Car kind) {
    const auto e = traffic(static_cast<int>(state.range(0)), kind);
    for (int i = 0; i < 50; ++i) {
        engineStep(*e);
    }
    for (auto _ : state) {
        engineStep(*e);
    }
    state.counters["bodies"] = static_cast<double>(e->physics().bodyCount());
}

void BM_Physics_Drive(benchmark::State& state) {
    drive(state, Car::Driving);
}
BENCHMARK(BM_Physics_Drive)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Physics_DriveWithoutTriggers(benchmark::State& state) {
    drive(state, Car::DrivingWithoutTrigger);
}
BENCHMARK(BM_Physics_DriveWithoutTriggers)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same bodies and vehicles, made and set going by the engine, then stepped by Bullet alone:
// the vehicles keep the drive the cars last gave them.
void BM_Physics_BareBullet(benchmark::State& state) {
    const auto e = traffic(static_cast<int>(state.range(0)), Car::Driving);
    for (int i = 0; i < 50; ++i) {
        engineStep(*e);
    }
    btDiscreteDynamicsWorld& world = e->physics().dynamics().world();
    for (auto _ : state) {
        world.stepSimulation(static_cast<btScalar>(kStep), 0);
    }
}
BENCHMARK(BM_Physics_BareBullet)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// 1,000 parked cars asleep and 1,000 static posts: what a full car park costs a step.
void BM_Physics_ParkedAndStatic(benchmark::State& state) {
    const auto e = traffic(1000, Car::Parked);
    for (int i = 0; i < 1000; ++i) {
        GameObject& post = e->createObject("post");
        post.setPosition(
            {-10 - 2 * static_cast<float>(i % 20), 0.5f, 2 * static_cast<float>(i / 20)});
        post.addComponent<engine::Collider>().size = {0.2f, 1, 0.2f};
    }
    for (int i = 0; i < 50; ++i) {
        engineStep(*e);
    }
    for (auto _ : state) {
        engineStep(*e);
    }
    state.counters["bodies"] = static_cast<double>(e->physics().bodyCount());
    state.counters["colliders"] = static_cast<double>(e->physics().colliderCount());
    int awake = 0; // none, or the row measures something else
    for (const auto& root : e->scenes().activeScene().roots()) {
        const auto* body = root->getComponent<engine::Rigidbody>();
        awake += body != nullptr && !body->isSleeping() ? 1 : 0;
    }
    state.counters["awake"] = awake;
}
BENCHMARK(BM_Physics_ParkedAndStatic)->Unit(benchmark::kMicrosecond);

// One ragdoll, awake (the engine's frames, which would put it to sleep after its seconds, do
// not run), thrown from a metre up onto the ground plane: the step with it against the step of
// the ground alone is what a crash's figure costs while it tumbles and lies.
void BM_Physics_Ragdoll(benchmark::State& state) {
    engine::Engine e;
    e.createObject("Ground").addComponent<engine::GroundPlane>();
    GameObject& figure = e.createObject("Ragdoll");
    figure.setPosition({0, 1, 0});
    figure.createChild("Head");
    auto& ragdoll = figure.addComponent<engine::Ragdoll>();
    for (int i = 0; i < 10; ++i) {
        engineStep(e);
    }
    for (auto _ : state) {
        engineStep(e);
    }
    state.counters["awake"] = ragdoll.isSleeping() ? 0 : 1;
}
BENCHMARK(BM_Physics_Ragdoll)->Unit(benchmark::kMicrosecond);

/// The bundled sedan's body, or null.
std::shared_ptr<const engine::Mesh> sedanBody() {
    const auto& content = bench::BundledGame::instance().content();
    if (!content) {
        return nullptr;
    }
    const auto it = content->meshes.find("SedanBody");
    return it == content->meshes.end() ? nullptr : it->second;
}

// A head-on crash's dent on the bundled sedan's body, its normals recomputed: one iteration is
// one dent at the front, as hard as a head-on crash at 20 + 20 m/s.
void BM_Physics_Dent(benchmark::State& state) {
    const auto mesh = sedanBody();
    if (!mesh) {
        state.SkipWithError("the bundled content has no mesh SedanBody");
        return;
    }
    engine::Engine e;
    GameObject& body = e.createObject("Body");
    body.addComponent<engine::Rigidbody>();
    body.addComponent<engine::MeshRenderer>().mesh = mesh;
    auto& deformable = body.addComponent<vehicle::Deformable>();
    const float front = mesh->boundsMax().z;
    for (auto _ : state) {
        deformable.dent({0, 0.6f, front}, {0, 0, -1}, 24000);
    }
    state.counters["vertices"] = static_cast<double>(mesh->positions.size());
}
BENCHMARK(BM_Physics_Dent)->Unit(benchmark::kMicrosecond);

} // namespace
