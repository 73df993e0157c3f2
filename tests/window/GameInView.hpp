#pragma once

#include "PictureChecks.hpp"
#include "app/AppSession.hpp"

#include <gtest/gtest.h>

namespace window_test {

/// A fresh game drawn by the test program's view, with the pointer away from every widget.
struct GameInView : testing::Test {
    AppSession s;
    engine::Engine& e() { return s.session->engine(); }
    /// The object at `path` in the active scene; fails the test when there is none.
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = e().scenes().activeScene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    render::Picture picture(app::ViewInput* input = nullptr) { return view().capture(e(), input); }
    void SetUp() override { view().view().setPointer(-1, -1, false); }
};

} // namespace window_test
