#include "platform/engine/Math.hpp"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;

TEST(Quaternion, EulerAnglesTurnBackIntoTheSameRotation) {
    const std::vector<Vector3> cases{
        {0, 0, 0},       {0, 30, 0},  {50, -30, 0}, {10, 70, 25},
        {-45, 170, -90}, {89, 10, 0}, {90, 40, 0},  {-90, -120, 0},
    };
    for (const Vector3& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        const Quaternion q = Quaternion::euler(c.x, c.y, c.z);
        const Vector3 e = q.eulerAngles();
        EXPECT_LT(engine::angleBetween(Quaternion::euler(e.x, e.y, e.z), q),
                  0.1f); // the float noise of angleBetween
        // Away from the ends of x the angles are the ones given.
        if (std::abs(c.x) < 89) {
            EXPECT_NEAR(e.x, c.x, 0.01f);
            EXPECT_NEAR(e.y, c.y, 0.01f);
            EXPECT_NEAR(e.z, c.z, 0.01f);
        }
    }
}
