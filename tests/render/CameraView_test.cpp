#include "platform/render/SceneDrawList.hpp"

#include <gtest/gtest.h>

namespace {

/// Where the point `ahead` metres straight ahead of the camera lands on the picture, in
/// normalised device coordinates (-1 bottom, 1 top).
float heightOnPicture(const render::CameraView& camera, float aspect) {
    const glm::vec4 clip = camera.projection(aspect) * camera.view() *
                           glm::vec4(camera.position + glm::vec3(0, 0, 20), 1);
    return clip.y / clip.w;
}

TEST(CameraView, APortraitPictureShowsThePointAheadLiftedAndALandscapeOneInTheMiddle) {
    render::CameraView camera;
    camera.portraitLift = 0.2f;
    struct Case {
        float aspect;
        float height; // of the point ahead, in device coordinates
    };
    for (const Case c : {Case{405.0f / 720, 0.4f}, Case{1, 0}, Case{1280.0f / 720, 0}}) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(heightOnPicture(camera, c.aspect), c.height, 1e-5f);
    }
    camera.portraitLift = 0;
    EXPECT_NEAR(heightOnPicture(camera, 405.0f / 720), 0, 1e-5f);
}

} // namespace
