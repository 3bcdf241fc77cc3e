// SPDX-License-Identifier: MIT
// Held keys moving the overview camera, the lights and the player, and the view that follows.
#include "frame/navigation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "support/vec3Expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Field order matters, because the tests fill this by position as {turn, upDown, zoom, strafe}. A
// value of +1 stands for Left, Up, zoom in and W, -1 for the opposite key, and 0 for a released
// pair.
struct Keys {
    int turn = 0;
    int upDown = 0;
    int zoom = 0;
    int strafe = 0;
};

class Navigation : public ::testing::Test {
protected:
    // viewer and hcarModel are shared objects that outlive each test, so both are put back to
    // known values here. This runs once per test, which is why tests that loop over cases assign a
    // new ViewerState themselves.
    void SetUp() override
    {
        viewer = ViewerState{};
        hcarModel.position = Vec3{};
        hcarModel.rotation = Vec3{};
        hcarModel.scale = 1;
    }

    // Overwrites all four keys, so an omitted one counts as released, then runs one navigate() per
    // frame. The keys stay set afterwards: a later direct navigate() goes on moving as if they
    // were still held.
    static void hold(Keys keys, int frames = 1)
    {
        viewer.turnKey = keys.turn;
        viewer.upDownKey = keys.upDown;
        viewer.zoomKey = keys.zoom;
        viewer.strafeKey = keys.strafe;
        for (int i = 0; i < frames; ++i)
            navigate();
    }
};

TEST_F(Navigation, LeftOrbitsTheCameraFullCircleInHundredEightyFrames)
{
    const Vec3 start = viewer.cameraEye;
    hold({+1, 0, 0, 0});
    // Left swings an eye on the +z axis towards -x: 150 sin 2 degrees.
    EXPECT_NEAR(viewer.cameraEye.x, -5.23493f, 1e-4f);
    // Starts at 2 because hold() above already ran frame 1, and Left is still set, so each
    // navigate() turns another 2 degrees. The distance is measured from the y axis, since an orbit
    // must keep both that radius and the height; the height is compared exactly because the turn
    // must not touch it.
    for (int frame = 2; frame <= 180; ++frame) {
        navigate();
        const float axisDistance = std::hypot(viewer.cameraEye.x, viewer.cameraEye.z);
        ASSERT_NEAR(axisDistance, 150, 1e-3f) << "frame " << frame;
        ASSERT_EQ(viewer.cameraEye.y, 80) << "frame " << frame;
    }
    // 180 rotations accumulate rounding: a thousandth of a unit at radius 150 is float precision.
    expectVec3Near(viewer.cameraEye, start, 1e-3f);
}

TEST_F(Navigation, DownLowersTheCameraUntilExactlyPointThree)
{
    float previous = viewer.cameraEye.y;
    int frames = 0;
    // The cap of 1000 frames ends the loop with a failed count below if the floor is never
    // reached.
    while (viewer.cameraEye.y > 0.3f && frames < 1000) {
        hold({0, -1, 0, 0});
        ++frames;
        // The last step is left out because it is shorter: after 199 frames the eye is at about
        // 0.4, and the floor cuts the next step to about 0.1.
        if (viewer.cameraEye.y > 0.3f) {
            EXPECT_NEAR(previous - viewer.cameraEye.y, 0.4f, 1e-4f) << "frame " << frames;
        }
        previous = viewer.cameraEye.y;
    }
    EXPECT_EQ(frames, 200); // 80 / 0.4: the step that would reach 0 sets the floor
    EXPECT_EQ(viewer.cameraEye.y, 0.3f);
    hold({0, -1, 0, 0}, 5);
    EXPECT_EQ(viewer.cameraEye.y, 0.3f);
    EXPECT_EQ(viewer.cameraEye.x, 0);
    EXPECT_EQ(viewer.cameraEye.z, 150);
    hold({0, +1, 0, 0});
    EXPECT_FLOAT_EQ(viewer.cameraEye.y, 0.7f);
    // A step that lands between 0 and the floor is lifted to the floor too.
    viewer.cameraEye.y = 0.5f;
    hold({0, -1, 0, 0});
    EXPECT_EQ(viewer.cameraEye.y, 0.3f);
}

// Each zoom frame scales the eye's distance by 0.98 or 1 / 0.98, and the limit is tested before
// the step, not clamped after it. From the starting distance of 170, zooming in rests at about
// 0.495 after 289 steps and zooming out at about 351.8 after 36.
TEST_F(Navigation, ZoomStopsOnlyOnceTheLimitIsPassed)
{
    struct Case {
        int zoomKey;
        float limit;
    };
    const Case cases[] = {{+1, 0.5f}, {-1, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoomKey " + std::to_string(c.zoomKey));
        viewer = ViewerState{};
        const Vec3 start = viewer.cameraEye;
        const float startDistance = length(start);
        float before = startDistance;
        int frames = 0;
        for (;; ++frames) {
            ASSERT_LT(frames, 1000);
            hold({0, 0, c.zoomKey, 0});
            const float after = length(viewer.cameraEye);
            // A refused step leaves the eye untouched, so an exactly equal distance marks the
            // stop. From here on, before holds the resting distance.
            if (after == before)
                break;
            EXPECT_NEAR(after / before, c.zoomKey > 0 ? 0.98f : 1 / 0.98f, 1e-5f);
            before = after;
        }
        // Stopped just past the limit, on the line through the origin and the start.
        if (c.zoomKey > 0) {
            // Together these two checks pin the stopping step: the resting distance is past the
            // limit, while one step earlier it was not, as with 0.495 and 0.495 / 0.98 = 0.505
            // around 0.5.
            EXPECT_LE(before, c.limit);
            EXPECT_GT(before / 0.98f, c.limit);
        } else {
            EXPECT_GE(before, c.limit);
            EXPECT_LT(before * 0.98f, c.limit);
        }
        // The tolerance grows with the distance, because float rounding does too; a fixed one
        // would be too loose near 0.5 or too tight near 350.
        expectVec3Near(viewer.cameraEye, (before / startDistance) * start, 1e-3f * before);
    }
}

// The 0.3 floor belongs to the up/down step alone. Zooming shrinks the height along with the
// distance, so at the stop it is about 80 * 0.495 / 170 = 0.23, below the floor but still
// positive.
TEST_F(Navigation, ZoomingInTakesTheCameraBelowTheHeightFloor)
{
    hold({0, 0, +1, 0}, 400);
    EXPECT_LT(viewer.cameraEye.y, 0.3f);
    EXPECT_GT(viewer.cameraEye.y, 0);
}

TEST_F(Navigation, KeysThatMoveNothing)
{
    struct Case {
        const char* name;
        int navTarget;
        int firstPerson;
        Keys keys;
    };
    const Case cases[] = {
        {"camera, Q", navCamera, 0, {0, 0, 0, -1}},
        {"camera, W", navCamera, 0, {0, 0, 0, +1}},
        {"camera in First Person, every key", navCamera, 1, {+1, -1, +1, +1}},
        {"light, all but Left/Right", navLight, 0, {0, +1, -1, +1}},
        {"no target", 3, 0, {+1, +1, +1, +1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer = ViewerState{};
        // Angles other than the default make a reset to zero show up as well as an unwanted turn.
        viewer.lightAngle = 10;
        viewer.playerHeading = 20;
        viewer.navTarget = c.navTarget;
        viewer.firstPerson = c.firstPerson;
        hold(c.keys, 3);
        expectVec3Eq(viewer.cameraEye, {0, 80, 150});
        EXPECT_EQ(viewer.lightAngle, 10);
        expectVec3Eq(viewer.playerPosition, {0, 3, 2});
        EXPECT_EQ(viewer.playerHeading, 20);
    }
}

TEST_F(Navigation, LightsTurnInEitherView)
{
    for (int firstPerson : {0, 1}) {
        SCOPED_TRACE(firstPerson);
        viewer = ViewerState{};
        viewer.navTarget = navLight;
        viewer.firstPerson = firstPerson;
        hold({-1, 0, 0, 0}, 3);
        // Three steps of -2 degrees from 0 give -6, which wraps to 354.
        EXPECT_FLOAT_EQ(viewer.lightAngle, 354);
        expectVec3Eq(viewer.cameraEye, {0, 80, 150});
    }
}

// Both ends of the range can occur. A sum of exactly 360 is kept, as in 358 + 2, and only a value
// beyond it wraps, as in 360 + 2 = 362 to 2. Lights turn by 2 degrees a frame and the player by
// 1.4.
TEST_F(Navigation, AnglesWrapIntoZeroToThreeSixty)
{
    struct Case {
        int navTarget;
        float start;
        int turnKey;
        float expected;
    };
    const Case cases[] = {
        {navLight, 358, +1, 360}, {navLight, 360, +1, 2},          {navLight, 1, -1, 359},
        {navLight, 0, -1, 358},   {navPlayer, 359, +1, 0.4f},      {navPlayer, 0.5f, -1, 359.1f},
        {navPlayer, 1.4f, -1, 0}, {navPlayer, 358.6f, -1, 357.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.navTarget) + " from " + std::to_string(c.start));
        viewer = ViewerState{};
        viewer.navTarget = c.navTarget;
        // Bound after the reset above, so that writing the start angle through the reference is
        // not undone by it.
        float& angle = c.navTarget == navLight ? viewer.lightAngle : viewer.playerHeading;
        angle = c.start;
        hold({c.turnKey, 0, 0, 0});
        EXPECT_NEAR(angle, c.expected, 1e-4f);
        EXPECT_GE(angle, 0);
        EXPECT_LE(angle, 360);
    }
}

TEST_F(Navigation, PlayerDrivesUntilTheGroundEdge)
{
    // The ground is not centred on the origin: the clamp keeps x between -65 and 87 and z between
    // -87 and 65, so each direction needs its own stop and frame count.
    struct Case {
        float heading;
        int upDownKey;
        Vec3 stop;  // where the clamp holds the player
        int frames; // frames until it gets there
    };
    // From (0, 3, 2): 63 / 0.2, 87 / 0.2, 89 / 0.2 and 65 / 0.2 frames.
    const Case cases[] = {
        {0, +1, {0, 3, 65}, 315},
        {90, +1, {87, 3, 2}, 435},
        {0, -1, {0, 3, -87}, 445},
        {90, -1, {-65, 3, 2}, 325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading) + " key " +
                     std::to_string(c.upDownKey));
        viewer = ViewerState{};
        viewer.navTarget = navPlayer;
        viewer.playerHeading = c.heading;
        const Vec3 start = viewer.playerPosition;
        // The unit vector from start to stop, scaled to one frame's travel of 0.2. This works
        // because each case drives along a single axis straight at its stop.
        const Vec3 stepAlong = (0.2f / length(c.stop - start)) * (c.stop - start);
        hold({0, c.upDownKey, 0, 0});
        expectVec3Near(viewer.playerPosition - start, stepAlong, 1e-5f);
        // One step short after one frame less; the sum of 0.2 steps drifts by less than 0.01.
        hold({0, c.upDownKey, 0, 0}, c.frames - 2);
        EXPECT_NEAR(length(c.stop - viewer.playerPosition), 0.2f, 0.01f);
        // Runs one frame more than the nominal count, since rounding in the summed steps may leave
        // the player a hair short of the edge at exactly that count.
        hold({0, c.upDownKey, 0, 0}, 2);
        expectVec3Near(viewer.playerPosition, c.stop, 1e-5f);
        // The clamp stores the limit itself, so the driven axis can match exactly. The other may
        // be slightly off: at heading 90 the float cosine is not quite zero, and z creeps a little
        // while x is held at 87.
        EXPECT_TRUE(viewer.playerPosition.x == c.stop.x || viewer.playerPosition.z == c.stop.z);
        hold({0, c.upDownKey, 0, 0}, 3);
        expectVec3Near(viewer.playerPosition, c.stop, 1e-5f);
        EXPECT_EQ(viewer.playerPosition.y, 3);
    }
}

TEST_F(Navigation, GroundClampFollowsOnlyDriveAndStrafe)
{
    viewer.navTarget = navPlayer;
    viewer.playerPosition = {100, 3, -100};
    // Turning and climbing alone leave the player outside the ground; x and z are pulled back only
    // once a drive or strafe step runs.
    hold({+1, 0, +1, 0});
    expectVec3Near(viewer.playerPosition, {100, 3.2f, -100}, 1e-5f);
    hold({0, +1, 0, 0}); // heading 1.4 drives +z, then both coordinates are clamped
    EXPECT_EQ(viewer.playerPosition.x, 87);
    EXPECT_EQ(viewer.playerPosition.z, -87);

    // At heading 45 drive and strafe W share the x axis: the clamp after the drive holds x at 87
    // before the strafe takes 0.2 cos 45 off it again.
    viewer = ViewerState{};
    viewer.navTarget = navPlayer;
    viewer.playerPosition = {86.9f, 3, 0};
    viewer.playerHeading = 45;
    hold({0, +1, 0, +1});
    // The drive takes x to 87.041, the clamp to 87, and the strafe to 86.859. A single clamp after
    // both steps would let them cancel and leave 86.9.
    EXPECT_NEAR(viewer.playerPosition.x, 86.858579f, 1e-4f);
    EXPECT_NEAR(viewer.playerPosition.z, 0.282843f, 1e-4f);
}

// For the player the zoom keys climb by 0.2 a frame, and a step past either end lands on the end
// itself: 199.9 + 0.2 becomes 200 and 1.1 - 0.2 becomes 1.
TEST_F(Navigation, PlayerClimbsWithinOneToTwoHundred)
{
    struct Case {
        float start;
        int zoomKey;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {3, +1, 1, 3.2f},    {3, -1, 1, 2.8f}, {199.7f, +1, 1, 199.9f}, {199.9f, +1, 1, 200},
        {1.3f, -1, 1, 1.1f}, {1.1f, -1, 1, 1}, {3, +1, 1000, 200},      {3, -1, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + " key " + std::to_string(c.zoomKey));
        viewer = ViewerState{};
        viewer.navTarget = navPlayer;
        viewer.playerPosition.y = c.start;
        hold({0, 0, c.zoomKey, 0}, c.frames);
        EXPECT_NEAR(viewer.playerPosition.y, c.expected, 1e-4f);
        EXPECT_GE(viewer.playerPosition.y, 1);
        EXPECT_LE(viewer.playerPosition.y, 200);
        EXPECT_EQ(viewer.playerPosition.x, 0);
        EXPECT_EQ(viewer.playerPosition.z, 2);
    }
}

TEST_F(Navigation, StrafeWGoesToTheRightOfTheFirstPersonCamera)
{
    for (float heading : {0.0f, 90.0f, 200.0f, 315.0f}) {
        for (int strafeKey : {+1, -1}) {
            SCOPED_TRACE("heading " + std::to_string(heading) + " key " +
                         std::to_string(strafeKey));
            viewer = ViewerState{};
            viewer.navTarget = navPlayer;
            viewer.firstPerson = 1;
            viewer.playerHeading = heading;
            // Must follow the heading assignment, or the car model would keep the pose of the
            // previous case.
            copyPlayerPose();
            const CameraView view = cameraView();
            // At heading 0 this is (0, -2, 8), which makes right (-8, 0, 0): W then moves the
            // player by -0.2 in x.
            const Vec3 forward = view.centre - view.eye;
            // Right of a camera looking along forward with up +y: forward x up.
            const Vec3 right{-forward.z, 0, forward.x};
            const Vec3 start = viewer.playerPosition;
            hold({0, 0, 0, strafeKey});
            const Vec3 moved = viewer.playerPosition - start;
            EXPECT_NEAR(dot(moved, right) / length(right), 0.2f * float(strafeKey), 1e-5f);
            EXPECT_NEAR(dot(moved, forward), 0, 1e-5f);
        }
    }
}

TEST_F(Navigation, PlayerStepsApplyInOrderTurnDriveClimbStrafe)
{
    viewer.navTarget = navPlayer;
    hold({+1, +1, +1, +1});
    // Heading 1.4 degrees first; the drive and the strafe both use it.
    EXPECT_FLOAT_EQ(viewer.playerHeading, 1.4f);
    // The drive adds 0.2 * (sin, cos) of the heading to x and z, and the strafe adds 0.2 * (-cos,
    // sin). Turning after either step would use heading 0 for it and miss these sums.
    EXPECT_NEAR(viewer.playerPosition.x, 0.2f * (0.0244322f - 0.9997015f), 1e-5f);
    EXPECT_NEAR(viewer.playerPosition.y, 3.2f, 1e-5f);
    EXPECT_NEAR(viewer.playerPosition.z, 2 + 0.2f * (0.9997015f + 0.0244322f), 1e-5f);
}

TEST_F(Navigation, PoseCopyTouchesOnlyPositionAndHeading)
{
    // Distinct non-default values reveal any field the copy overwrites by mistake; the heading may
    // replace only rotation.y.
    hcarModel.rotation = {5, 6, 7};
    hcarModel.scale = 0.3f;
    viewer.playerPosition = {-40, 2, 30};
    viewer.playerHeading = 180;
    copyPlayerPose();
    expectVec3Eq(hcarModel.position, {-40, 2, 30});
    expectVec3Eq(hcarModel.rotation, {5, 180, 7});
    EXPECT_EQ(hcarModel.scale, 0.3f);
}

TEST_F(Navigation, FirstPersonEyeIsEightBehindAndTwoAbove)
{
    struct Case {
        float heading;
        Vec3 eye; // for the car at (10, 3, -20)
    };
    // The eye is the car's position minus 8 * (sin, cos) of the heading in x and z, plus 2 in y.
    // At heading 90 that gives x = 10 - 8 = 2 and leaves z at -20.
    const Case cases[] = {
        {0, {10, 5, -28}}, {90, {2, 5, -20}}, {180, {10, 5, -12}}, {270, {18, 5, -20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        viewer = ViewerState{};
        viewer.firstPerson = 1;
        viewer.playerPosition = {10, 3, -20};
        viewer.playerHeading = c.heading;
        copyPlayerPose();
        const CameraView view = cameraView();
        expectVec3Near(view.eye, c.eye, 1e-5f);
        expectVec3Eq(view.centre, {10, 3, -20});
    }
    // With first person off, the view ignores the car's pose and looks from cameraEye at the
    // origin.
    viewer.firstPerson = 0;
    viewer.cameraEye = {1, 2, 3};
    const CameraView overview = cameraView();
    expectVec3Eq(overview.eye, {1, 2, 3});
    expectVec3Eq(overview.centre, {0, 0, 0});
}

// Mouse movement is turned into key steps: 4 pixels of drag make one step and one wheel unit makes
// five. The same limits therefore have to hold when many steps fall within a single frame.
TEST_F(Navigation, MouseDragAndWheelMeetTheKeysLimits)
{
    // Up the screen lowers the eye: 1200 pixels are 300 steps, far more than the 200 to the floor.
    viewer.dragDown = -1200;
    navigate();
    EXPECT_EQ(viewer.cameraEye.y, 0.3f);
    // The steps beyond the floor are used up too, so none are left to act in later frames.
    EXPECT_EQ(viewer.dragDown, 0);

    viewer = ViewerState{};
    viewer.wheelIn = 200; // a thousand zoom steps in: they stop once the eye is within 0.5
    navigate();
    const Vec3 byWheel = viewer.cameraEye;
    viewer = ViewerState{};
    hold({0, 0, +1, 0}, 1000);
    // Matching bits require the wheel to repeat the key's own step; one multiplication by a power
    // of 0.98 could round differently.
    EXPECT_TRUE(sameBits(byWheel, viewer.cameraEye));
    EXPECT_LE(length(byWheel), 0.5f);
}

TEST_F(Navigation, MouseStepsAreWholeKeySteps)
{
    viewer.dragRight = 7; // one step, 3 pixels left over
    navigate();
    const Vec3 afterOne = viewer.cameraEye;
    EXPECT_EQ(viewer.dragRight, 3);
    // Added to the 3 pixels left over, this completes a second step of 4, so slow drags are not
    // lost between frames.
    viewer.dragRight += 1;
    navigate();
    EXPECT_EQ(viewer.dragRight, 0);
    const Vec3 afterTwo = viewer.cameraEye;

    viewer = ViewerState{};
    hold({+1, 0, 0, 0});
    EXPECT_TRUE(sameBits(viewer.cameraEye, afterOne));
    hold({+1, 0, 0, 0});
    EXPECT_TRUE(sameBits(viewer.cameraEye, afterTwo));
}

TEST_F(Navigation, MouseTurnsOnlyTheLightsInLightNavigationAndNothingForThePlayer)
{
    viewer.navTarget = navLight;
    viewer.dragRight = -8;
    viewer.dragDown = 40;
    viewer.wheelIn = 3;
    navigate();
    EXPECT_EQ(viewer.lightAngle, 356); // two steps as Right
    EXPECT_TRUE(sameBits(viewer.cameraEye, (Vec3{0, 80, 150})));
    EXPECT_EQ(viewer.dragDown, 0); // dropped, not saved up for the camera
    EXPECT_EQ(viewer.wheelIn, 0);

    viewer = ViewerState{};
    viewer.navTarget = navPlayer;
    viewer.dragRight = 40;
    viewer.dragDown = 40;
    viewer.wheelIn = 1;
    navigate();
    EXPECT_TRUE(sameBits(viewer.playerPosition, (Vec3{0, 3, 2})));
    EXPECT_EQ(viewer.playerHeading, 0);
    EXPECT_TRUE(sameBits(viewer.cameraEye, (Vec3{0, 80, 150})));
    // Switching to the camera shows that the mouse input was discarded during player navigation.
    // Had the 40 pixels been kept, this frame would orbit the eye by 10 steps, or 20 degrees.
    viewer.navTarget = navCamera;
    navigate();
    EXPECT_TRUE(sameBits(viewer.cameraEye, (Vec3{0, 80, 150})));
}

} // namespace

TEST_F(Navigation, TheEyeOrbitsAndZoomsAboutTheOverviewCentreAndHomeBringsItBack)
{
    // A raised centre tells zooming about it from zooming about the origin: one step in takes the
    // height from 110 to 30 + 78.4 = 108.4, not to 107.8.
    viewer.cameraTarget = {0, 30, 0};
    viewer.cameraEye = {0, 110, 150};
    viewer.homeEye = viewer.cameraEye;
    hold({+1, 0, 0, 0}, 45); // a quarter turn: the eye swings from +z to -x about the centre
    expectVec3Near(viewer.cameraEye, {-150, 110, 0}, 1e-3f);
    hold({0, 0, +1, 0});
    const Vec3 offset = viewer.cameraEye - viewer.cameraTarget;
    expectVec3Near(offset, {-147, 78.4f, 0}, 1e-3f); // 0.98 of (-150, 80, 0)
    viewer.homeKey = true;
    // Empty keys release the zoom held before, leaving homeKey as the only input. The eye returns
    // exactly to homeEye, and navigate() clears homeKey so that one press acts once.
    hold({}, 1);
    expectVec3Eq(viewer.cameraEye, {0, 110, 150});
    EXPECT_FALSE(viewer.homeKey);
}
