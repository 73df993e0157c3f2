/*
 * Checks how a block pool places, reuses and counts memory, first on pools the tests make
 * themselves and then through an engine's components and scenes. The direct tests hand release()
 * the size they asked for, not the rounded one. The engine tests keep a pointer or a share past a
 * teardown and look at what is left behind it. The death tests are built only under address
 * sanitizer, since they match the text of its report.
 */
#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using engine::detail::BlockPool;

namespace {

class Counter : public engine::Component {
public:
    std::string_view typeName() const override { return "Counter"; }
    int value = 0;
};

// Arithmetic needs a type with a size, which void lacks; as std::byte pointers, distances count in
// bytes.
std::byte* address(void* p) {
    return static_cast<std::byte*>(p);
}

} // namespace

TEST(BlockPool, BlocksMadeInTurnLieSideBySideWhateverTheirSize) {
    // Here sizes round up to multiples of 16, requests above 256 bypass the chunks, and chunks are
    // reserved 4096 bytes at a time.
    BlockPool pool(16, 256, 4096);
    void* a = pool.allocate(40); // 48 bytes
    void* b = pool.allocate(16);
    void* c = pool.allocate(100); // 112 bytes
    EXPECT_EQ(address(b), address(a) + 48);
    EXPECT_EQ(address(c), address(b) + 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    // The rounded sizes count, 176 bytes in all, not the 156 that were asked for.
    EXPECT_EQ(pool.usedBytes(), 48u + 16u + 112u);
    EXPECT_EQ(pool.reservedBytes(), 4096u);
    pool.release(a, 40);
    pool.release(b, 16);
    pool.release(c, 100);
    EXPECT_EQ(pool.usedBytes(), 0u);
}

TEST(BlockPool, ReleasedBlockIsReusedBySizeAndChunksGrowWhenFull) {
    BlockPool pool(16, 256, 256);
    void* a = pool.allocate(64);
    void* b = pool.allocate(64);
    pool.release(a, 64);
    EXPECT_NE(pool.allocate(32), a); // another size never takes it
    // 60 rounds up to 64, the size of the released block, so nothing new is carved.
    EXPECT_EQ(pool.allocate(60), a);
    EXPECT_EQ(pool.reservedBytes(), 256u);
    void* d = pool.allocate(128); // 160 of 256 bytes were carved: a new chunk
    EXPECT_EQ(pool.reservedBytes(), 512u);
    EXPECT_NE(d, b);
}

TEST(BlockPool, LargeBlocksComeFromTheGeneralAllocator) {
    BlockPool pool(16, 256, 4096);
    void* big = pool.allocate(1000);
    EXPECT_EQ(pool.reservedBytes(), 0u);
    // The block is still live here: usedBytes() leaves out what did not come from a chunk.
    EXPECT_EQ(pool.usedBytes(), 0u);
    pool.release(big, 1000);
}

TEST(BlockPool, ComponentSharedByAListenerOutlivesItsEngine) {
    // Both are declared outside the engine's scope so that they are still there after its
    // teardown.
    std::shared_ptr<engine::Component> held;
    engine::Ref<Counter> ref;
    {
        engine::Engine e;
        auto& c = e.createObject("a").addComponent<Counter>();
        c.value = 7;
        held = c.shared_from_this();
        ref = engine::Ref<Counter>(c);
        EXPECT_TRUE(ref);
    }
    // Torn down with its engine, and still readable through the listener's share.
    EXPECT_FALSE(ref);
    EXPECT_EQ(held->stage(), engine::Stage::Destroyed);
    EXPECT_EQ(static_cast<Counter&>(*held).value, 7);
    // This drops the last share. The Ref still exists, so an expired pointer shows that a Ref
    // keeps nothing alive.
    held.reset();
    EXPECT_TRUE(ref.weak().expired());
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPoolDeathTest, UseOfAReleasedBlockIsReported) {
    BlockPool pool(16, 256, 4096);
    auto* block = static_cast<int*>(pool.allocate(sizeof(int) * 4));
    block[3] = 1;
    pool.release(block, sizeof(int) * 4);
    // The statement runs in a child process, so the test itself goes on. Without volatile the
    // compiler could drop a store that nothing reads.
    EXPECT_DEATH(
        {
            volatile int* stale = block;
            stale[3] = 2;
        },
        "use-after-poison");
}

TEST(BlockPoolDeathTest, UseOfADestroyedComponentIsReported) {
    Counter* stale = nullptr;
    {
        engine::Engine e;
        stale = &e.createObject("a").addComponent<Counter>();
    }
    EXPECT_DEATH({ static_cast<volatile int&>(stale->value) = 1; }, "use-after-poison");
}

// An unloaded scene gives its objects, their components and their lists back to the pools at
// once: a pointer kept past the swap reads poisoned memory.
TEST(BlockPoolDeathTest, UseOfAnUnloadedSceneIsReported) {
    engine::Engine e;
    e.scenes().setBuildList({{"Full",
                              [](engine::SceneBuilder& scene) {
                                  scene.addRoot("a").addComponent<Counter>();
                                  scene.addRoot("b").addComponent<Counter>();
                              }},
                             {"Empty", [](engine::SceneBuilder&) {}}});
    e.scenes().loadScene("Full");
    e.step();
    ASSERT_EQ(e.objectCount(), 2u);
    engine::GameObject* object = e.scenes().activeScene().find("b");
    ASSERT_NE(object, nullptr);
    // Points into the list's own storage, so the last check can read an entry without going
    // through the object, whose memory is poisoned by then as well.
    const auto* list = object->components().data();
    auto* component = static_cast<Counter*>(list[0].get());
    e.scenes().loadScene("Empty");
    e.step();
    ASSERT_EQ(e.objectCount(), 0u);
    EXPECT_DEATH({ static_cast<volatile int&>(component->value) = 1; }, "use-after-poison");
    EXPECT_DEATH(
        {
            volatile bool read = object->isDestroyed();
            (void)read;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            const void* volatile read = list[0].get();
            (void)read;
        },
        "use-after-poison");
}
#endif
