#include "platform/engine/Engine.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Connection;
using engine::Event;

TEST(Event, AConnectionKeepsItsHandlerOnlyWhileItLives) {
    Event<int> event;
    std::vector<int> seen;
    {
        const Connection c = event.connect([&](int v) { seen.push_back(v); });
        event.raise(1);
        EXPECT_EQ(event.size(), 1u);
    }
    event.raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(event.size(), 0u);

    Connection moved = event.connect([&](int v) { seen.push_back(10 * v); });
    Connection target = std::move(moved);
    EXPECT_FALSE(moved.connected());
    event.raise(3);
    target.disconnect();
    event.raise(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 30}));
}

TEST(Event, AConnectionMayOutliveItsEvent) {
    Connection c;
    {
        Event<> event;
        c = event.connect([] {});
    }
    EXPECT_TRUE(c.connected());
    c.disconnect(); // nothing to do, and no crash
    EXPECT_FALSE(c.connected());
}

TEST(Event, ChangesDuringARaiseFollowTheRules) {
    // Handlers connected during a raise wait for the next one; handlers disconnected during a
    // raise are not called any more, even later in the same raise; a handler may raise again.
    Event<int> event;
    std::vector<std::string> journal;
    std::optional<Connection> second;
    std::vector<Connection> added;
    int depth = 0;
    const Connection first = event.connect([&](int v) {
        journal.push_back("first " + std::to_string(v));
        if (v == 1) {
            second->disconnect();
            added.push_back(
                event.connect([&](int w) { journal.push_back("added " + std::to_string(w)); }));
        }
        if (v == 2 && depth++ == 0) {
            event.raise(3);
        }
    });
    second = event.connect([&](int v) { journal.push_back("second " + std::to_string(v)); });
    event.raise(1);
    event.raise(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first 1", "first 2", "first 3", "added 3", "added 2"}));
}

// A handler that ends its own connection runs on to its end: what it holds stays until the
// raise is over.
TEST(Event, AHandlerMayDisconnectItself) {
    Event<> event;
    Connection self;
    std::vector<std::string> journal;
    const std::string words = "said after the disconnect, from the handler's own copy";
    self = event.connect([&self, &journal, words] {
        self.disconnect();
        journal.push_back(words);
    });
    event.raise();
    event.raise();
    EXPECT_EQ(journal, std::vector<std::string>{words});
    EXPECT_EQ(event.size(), 0u);
}

TEST(Event, AComponentListensUntilItIsDestroyed) {
    engine::Engine e;
    Event<> event;
    int calls = 0;
    struct Listener : engine::Component {
        std::string_view typeName() const override { return "Listener"; }
    };
    engine::GameObject& object = e.createObject("listener");
    object.addComponent<Listener>().listen(event, [&] { ++calls; });
    event.raise();
    object.destroy();
    event.raise(); // destroyed: not called, though not torn down yet
    EXPECT_EQ(event.size(), 1u);
    e.step();
    EXPECT_EQ(event.size(), 0u); // the teardown ended the connection
    EXPECT_EQ(calls, 1);
}

TEST(Log, ASinkEndsWithItsConnectionAndTheFirstOneHearsTheEarlyLines) {
    engine::Log log;
    log.info("before any sink");
    std::vector<std::string> seen;
    {
        const Connection sink =
            log.addSink([&](const engine::LogEntry& e) { seen.push_back(e.message); });
        log.info("heard");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"before any sink", "heard"}));
}
