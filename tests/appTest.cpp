// SPDX-License-Identifier: MIT
// Key pairs, the square viewport, frame pacing and the menu tree with its effects on the scene.
#include "app/keyboard.h"
#include "app/menus.h"
#include "app/startup.h"
#include "frame/clock.h"
#include "frame/frame.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/race.h"
#include "support/vec3Expect.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One run of events on a single viewer: each row expects the state left by the rows before it, so
// rows can't be reordered or dropped without working out the later ones again.
TEST(KeyPairs, LastPressWinsAndEitherReleaseClears)
{
    struct Step {
        unsigned char key;
        bool down;
        int zoomKey;
        int strafeKey;
    };
    // After 'a' sets zoomKey to +1, 'S' replaces it with -1, and releasing 's' gives 0 rather than
    // going back to the +1 of the key still held. Upper and lower case count as the same key,
    // since Shift or Caps Lock may change between press and release: 'A' goes down here and 'a'
    // comes up.
    const Step steps[] = {
        {'a', true, +1, 0},  {'S', true, -1, 0},  {'s', false, 0, 0},  // S released while A held
        {'A', true, +1, 0},  {'q', true, +1, -1}, {'W', true, +1, +1}, // pairs are independent
        {'a', false, 0, +1}, {'Q', false, 0, 0},  {'x', true, 0, 0},   // other keys do nothing
        {'w', true, 0, +1},  {'w', false, 0, 0},
    };
    // viewer is a global that the key handlers write to, so keys left over from another test would
    // spoil the first expectations.
    viewer = ViewerState{};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, char(s.key)) + (s.down ? " down" : " up"));
        if (s.down)
            onKeyDown(s.key, 0, 0);
        else
            onKeyUp(s.key, 0, 0);
        EXPECT_EQ(viewer.zoomKey, s.zoomKey);
        EXPECT_EQ(viewer.strafeKey, s.strafeKey);
    }
}

// Each case starts from the keys the viewer believes are held, lets matchHeldKeys compare them
// with the keys really down, and checks all four pairs, including those that should stay at 0.
TEST(KeyPairs, MatchingTheKeyboardKeepsHeldKeysClearsReleasedOnesAndTakesTheOtherOfAPair)
{
    struct Key {
        bool special;
        int key;
    };
    struct Case {
        const char* what;
        ViewerState held;
        std::vector<Key> down;
        int turnKey, upDownKey, zoomKey, strafeKey;
    };
    ViewerState upAndLeft;
    upAndLeft.upDownKey = +1;
    upAndLeft.turnKey = +1;
    ViewerState sHeld;
    sHeld.zoomKey = -1;
    // In the second case Left is still down and keeps its +1, while Up is gone and Down is
    // pressed, so upDownKey goes from +1 to -1. In the third, 'a' alone would give +1, but the
    // held 's' is still down and its -1 wins.
    const Case cases[] = {
        {"released while away", upAndLeft, {}, 0, 0, 0, 0},
        {"Left still down, Down pressed while away",
         upAndLeft,
         {{true, GLUT_KEY_LEFT}, {true, GLUT_KEY_DOWN}},
         +1,
         -1,
         0,
         0},
        {"both of a pair down: the held one stays",
         sHeld,
         {{false, 'a'}, {false, 's'}},
         0,
         0,
         -1,
         0},
        {"pressed while away", ViewerState{}, {{false, 'w'}}, 0, 0, 0, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer = c.held;
        // The lambda plays the keyboard and answers whether a key is down. It compares the special
        // flag as well as the code because the two ranges overlap: GLUT_KEY_LEFT is 100, which is
        // also the character 'd'.
        matchHeldKeys([&c](bool special, int key) {
            for (const Key& k : c.down) {
                if (k.special == special && k.key == key)
                    return true;
            }
            return false;
        });
        EXPECT_EQ(viewer.turnKey, c.turnKey);
        EXPECT_EQ(viewer.upDownKey, c.upDownKey);
        EXPECT_EQ(viewer.zoomKey, c.zoomKey);
        EXPECT_EQ(viewer.strafeKey, c.strafeKey);
    }
}

TEST(KeyPairs, EscapeQuitsWithStatusZero)
{
    // 27 is the ASCII code of Escape. EXPECT_EXIT runs the handler in a child process, so the exit
    // doesn't end the test program.
    EXPECT_EXIT(onKeyDown(27, 0, 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(onKeyUp(27, 0, 0), ::testing::ExitedWithCode(0), "");
}

TEST(Reshape, ViewportIsTheLargestCentredSquare)
{
    struct Case {
        int width, height;
        Viewport expected;
    };
    // The side is the shorter dimension and the offset is half of what remains: 1000 by 600 gives
    // x = (1000 - 600) / 2 = 200. Halves are dropped, so the odd pixel of 801 by 800 leaves x at
    // 0. An empty window gives a side of 0.
    const Case cases[] = {
        {1000, 600, {200, 0, 600}}, {600, 1000, {0, 200, 600}}, {800, 800, {0, 0, 800}},
        {801, 800, {0, 0, 800}},    {1, 2, {0, 0, 1}},          {0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Viewport v = squareViewport(c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.side, c.expected.side);
    }
}

TEST(Pacing, ShortFramesSleepAsLongAsTheyWorkedOthersNotAtAll)
{
    struct Case {
        float first, second;
        int sleepMs;
    };
    // The first reading decides whether to sleep: 15 or more means no sleep. The second sets the
    // length, cut to whole milliseconds and capped at 15, so 4.9 sleeps 4, and 14 followed by 16
    // sleeps 15. A negative value in either place gives 0.
    const Case cases[] =
        {
            {4, 4, 4},   {4.9f, 4.9f, 4}, {0, 0, 0},     {14.99f, 14.99f, 14},
            {15, 15, 0}, {20, 20, 0},     {-1, -1, 0},   {-2, 3, 0},
            {4, -1, 0},  {14, 16, 15},    {4, 1e9f, 15}, // a reading that jumps between the two
                                                         // looks never sleeps long
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
        EXPECT_EQ(pacingSleepMilliseconds(c.first, c.second), c.sleepMs);
    }
}

TEST(Pacing, FloatClockRoundingAfterHoursNeverSleepsNegative)
{
    // After about 4.7 hours milliseconds no longer fit a float exactly: a later reading can
    // round below the stored start.
    const int start = 16777217; // rounds up to 16777218 as a float
    const float frameStart = float(start);
    const float elapsed = float(start) - frameStart;
    EXPECT_EQ(pacingSleepMilliseconds(elapsed, float(16777216) - frameStart), 0);
}

// Joins label and value into one string, such as "On=0", so that one vector comparison covers
// text, value and order, and a failure prints readable entries.
std::vector<std::string> labelsOf(const MenuEntry* entries, std::size_t count)
{
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < count; ++i)
        labels.push_back(std::string(entries[i].label) + "=" + std::to_string(entries[i].value));
    return labels;
}

TEST(MenuTree, SubMenusInCreationOrderWithTheirCallbacksAndEntries)
{
    using Entries = std::vector<std::string>;
    struct Expected {
        const char* label;
        void (*callback)(int);
        Entries entries;
    };
    // Menus that share a callback are told apart by the value alone. The four texturing menus
    // therefore use 0 to 7 without repeats, although "Simple" and "Smooth" occur twice. Among the
    // four menus of onNormalsMenu only 0 occurs twice.
    const Expected expected[] = {
        {"Texturing", onTexturingMenu, {"On=0", "Off=1"}},
        {"Texture", onTexturingMenu, {"Replace=2", "Blend=3"}},
        {"Minification", onTexturingMenu, {"Simple=6", "Smooth=7"}},
        {"Magnification", onTexturingMenu, {"Simple=4", "Smooth=5"}},
        {"Materials", onMaterialsMenu, {"Diffuse=0", "Specular=1", "Design=2"}},
        {"Shading", onShadingMenu, {"Flat=0", "Smooth=1"}},
        {"View", onViewMenu, {"Overview=0", "First Person=1"}},
        {"Edges", onNormalsMenu, {"ON=8", "OFF=9"}},
        {"Navigation", onNavigationMenu, {"Camera=0", "Light=1", "Player=2"}},
        {"Normals",
         onNormalsMenu,
         {"Per-Face Normals=0", "Per-Vertex Normals=7", "Per-Vertex Weighted Normals=6"}},
        {"Normal Vizualization", onNormalsMenu, {"ON=4", "OFF=5"}},
        {"Crease Angle", onNormalsMenu, {"Off=0", "15 degrees=1", "25 degrees=2", "35 degrees=3"}},
    };
    // Must be an ASSERT: with fewer sub-menus than expected, the loop below would read past the
    // end of subMenus.
    ASSERT_EQ(std::size(subMenus), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_STREQ(subMenus[i].label, expected[i].label);
        EXPECT_EQ(subMenus[i].callback, expected[i].callback);
        EXPECT_EQ(labelsOf(subMenus[i].entries, subMenus[i].entryCount), expected[i].entries);
    }
}

TEST(MenuTree, MainMenuListsItsEntriesThenTheSubMenus)
{
    EXPECT_EQ(labelsOf(mainMenuEntries, std::size(mainMenuEntries)),
              (std::vector<std::string>{"Quit=0", "Show/Hide Instructions=1", "Start Race=2"}));
    // The order shown differs from the creation order checked above, but the same twelve labels
    // must appear in both.
    const std::vector<std::string> order(std::begin(mainMenuOrder), std::end(mainMenuOrder));
    EXPECT_EQ(order,
              (std::vector<std::string>{"Crease Angle", "Normal Vizualization", "Normals",
                                        "Navigation", "View", "Shading", "Materials", "Edges",
                                        "Texturing", "Texture", "Minification", "Magnification"}));
}

// The seven stand-in models in scene order; the saucer gets two triangles so that recomputed
// normals have something to show.
class MenuEffects : public ::testing::Test {
protected:
    // The viewer, the race and the models are globals that outlive each test, so whatever the
    // tests change has to be put back here.
    void SetUp() override
    {
        viewer = ViewerState{};
        race = RaceState{};
        SceneList.clear();
        for (const SceneModel& entry : sceneModels)
            SceneList.push_back(entry.model);
        for (Model* m : SceneList) {
            m->texturingOn = m->textureReplace = m->minifySmooth = m->magnifySmooth = false;
            m->showNormals = m->showEdges = m->weightedNormals = false;
            m->creaseAngle = 0;
        }
        // The geometry is added only once, because saucerModel keeps it between tests and a second
        // round would double its faces.
        if (saucerModel.faces.empty()) {
            saucerModel.addVertex({0, 0, 0});
            saucerModel.addVertex({1, 0, 0});
            saucerModel.addVertex({0, 1, 0});
            saucerModel.addVertex({1, 1, 0.2f});
            saucerModel.addTriangle(0, 1, 2);
            saucerModel.addTriangle(2, 1, 3);
        }
        // Emptied before each test so that filled lists prove that the menu call recomputed the
        // normals.
        for (auto& list : saucerModel.cornerNormals)
            list.clear();
    }
    void TearDown() override { SceneList.clear(); }

    // Takes a pointer to a bool member, such as &Model::showEdges, and returns its value for each
    // model in scene order, so that a whole-scene expectation fits in one vector.
    template <typename Field> std::vector<bool> flags(Field field) const
    {
        std::vector<bool> values;
        for (const Model* m : SceneList)
            values.push_back(m->*field);
        return values;
    }
};

TEST_F(MenuEffects, TexturingSwitchesEveryModelButNeverTexturesTheSky)
{
    // The fifth model in scene order is the sky, hence the single false in the expected list.
    onTexturingMenu(texturingOnValue);
    EXPECT_EQ(flags(&Model::texturingOn),
              (std::vector<bool>{true, true, true, true, false, true, true}));
    onTexturingMenu(texturingOffValue);
    EXPECT_EQ(flags(&Model::texturingOn), std::vector<bool>(7, false));

    struct Case {
        int value;
        bool Model::*field;
        bool expected;
    };
    // Unlike texturing itself, these switches reach the sky too. Each pair sets its field before
    // clearing it: SetUp leaves the fields false, so the clearing half would otherwise prove
    // nothing.
    const Case cases[] = {
        {textureReplaceValue, &Model::textureReplace, true},
        {textureBlendValue, &Model::textureReplace, false},
        {magnificationSmoothValue, &Model::magnifySmooth, true},
        {magnificationSimpleValue, &Model::magnifySmooth, false},
        {minificationSmoothValue, &Model::minifySmooth, true},
        {minificationSimpleValue, &Model::minifySmooth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        onTexturingMenu(c.value);
        EXPECT_EQ(flags(c.field), std::vector<bool>(7, c.expected));
    }
}

TEST_F(MenuEffects, ViewMovesTheNavigationTargetAndNavigationKeepsTheView)
{
    // Steering the light first makes the later navPlayer the work of the view menu and not a
    // leftover.
    onNavigationMenu(navLight);
    onViewMenu(firstPersonValue);
    EXPECT_EQ(viewer.firstPerson, 1);
    EXPECT_EQ(viewer.navTarget, navPlayer);
    onNavigationMenu(navLight);
    EXPECT_EQ(viewer.firstPerson, 1);
    EXPECT_EQ(viewer.navTarget, navLight);
    onViewMenu(overviewValue);
    EXPECT_EQ(viewer.firstPerson, 0);
    EXPECT_EQ(viewer.navTarget, navCamera);
    onViewMenu(7);       // no such entry
    onNavigationMenu(3); // no such entry
    EXPECT_EQ(viewer.firstPerson, 0);
    EXPECT_EQ(viewer.navTarget, navCamera);
}

TEST_F(MenuEffects, CreaseAnglesReachEveryModelAndTheStatusLine)
{
    // Off comes last, so its 0 has to replace 35; placed first, it would match the value from
    // SetUp even if the menu did nothing.
    const float angles[] = {15, 25, 35, 0};
    const int values[] = {crease15Value, crease25Value, crease35Value, creaseOffValue};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        onNormalsMenu(values[i]);
        for (const Model* m : SceneList)
            EXPECT_EQ(m->creaseAngle, angles[i]);
        EXPECT_EQ(viewer.currentCreaseAngle, angles[i]);
    }
    // "Per-Face Normals" sends the same 0 as "Off".
    EXPECT_EQ(subMenus[9].entries[0].value, subMenus[11].entries[0].value);
}

TEST_F(MenuEffects, NormalModesRecomputeEveryModelEvenAtCreaseZero)
{
    onNormalsMenu(weightedNormalsValue);
    EXPECT_EQ(flags(&Model::weightedNormals), std::vector<bool>(7, true));
    EXPECT_TRUE(viewer.weightedCreasing);
    // cornerNormals holds one list per triangle corner with one entry per face, so the saucer's
    // two triangles give a size of 2.
    EXPECT_EQ(saucerModel.cornerNormals[0].size(), saucerModel.faces.size());

    // Without this the lists filled by the weighted mode would satisfy the check after the plain
    // one.
    for (auto& list : saucerModel.cornerNormals)
        list.clear();
    onNormalsMenu(plainNormalsValue);
    EXPECT_EQ(flags(&Model::weightedNormals), std::vector<bool>(7, false));
    EXPECT_FALSE(viewer.weightedCreasing);
    EXPECT_EQ(saucerModel.cornerNormals[2].size(), saucerModel.faces.size());
}

TEST_F(MenuEffects, NormalAndEdgeDisplaySwitches)
{
    // Both displays are switched on before either is checked, which also shows that one doesn't
    // turn the other off.
    onNormalsMenu(normalsShownValue);
    onNormalsMenu(edgesShownValue);
    EXPECT_EQ(flags(&Model::showNormals), std::vector<bool>(7, true));
    EXPECT_EQ(flags(&Model::showEdges), std::vector<bool>(7, true));
    onNormalsMenu(normalsHiddenValue);
    onNormalsMenu(edgesHiddenValue);
    onNormalsMenu(10); // no such entry
    EXPECT_EQ(flags(&Model::showNormals), std::vector<bool>(7, false));
    EXPECT_EQ(flags(&Model::showEdges), std::vector<bool>(7, false));
    EXPECT_EQ(viewer.currentCreaseAngle, 0);
}

TEST_F(MenuEffects, MaterialsKeepTheGlowSwitchInStep)
{
    // designMaterials is true only while the design materials are chosen, so it is checked on the
    // way in and on the way out. A colour sum of 3 stands for full white, 1 in each channel.
    onMaterialsMenu(diffuseMaterialsValue);
    EXPECT_FALSE(viewer.designMaterials);
    for (const Model* m : SceneList)
        EXPECT_EQ(m->diffuse[0] + m->diffuse[1] + m->diffuse[2], 3.0f);
    onMaterialsMenu(designMaterialsValue);
    EXPECT_TRUE(viewer.designMaterials);
    onMaterialsMenu(specularMaterialsValue);
    EXPECT_FALSE(viewer.designMaterials);
    for (const Model* m : SceneList)
        EXPECT_EQ(m->specular[0] + m->specular[1] + m->specular[2], 3.0f);
}

TEST_F(MenuEffects, MainMenuTogglesInstructionsStartsTheRaceAndQuits)
{
    onMainMenu(instructionsValue);
    EXPECT_TRUE(viewer.showInstructions);
    onMainMenu(instructionsValue);
    EXPECT_FALSE(viewer.showInstructions);
    // Mid-race, seen from the overview with the light steered and the first checkpoint passed.
    onMainMenu(startRaceValue);
    // These lines disturb what a restart must restore. x and y already equal the start position,
    // so the reset shows in z, from -47 to 30, and in the heading, from 95 to 180.
    viewer.firstPerson = 0;
    viewer.navTarget = navLight;
    viewer.playerPosition = {-40, 2, -47};
    viewer.playerHeading = 95;
    race.checkpointActive[firstCheckpointFlag] = false;
    onMainMenu(startRaceValue);
    EXPECT_FLOAT_EQ(viewer.playerPosition.x, -40);
    EXPECT_FLOAT_EQ(viewer.playerPosition.y, 2);
    EXPECT_FLOAT_EQ(viewer.playerPosition.z, 30);
    EXPECT_FLOAT_EQ(viewer.playerHeading, 180);
    EXPECT_EQ(viewer.firstPerson, 1);
    EXPECT_EQ(viewer.navTarget, navPlayer);
    EXPECT_TRUE(race.checkpointActive[finishFlag]);
    EXPECT_TRUE(race.checkpointActive[firstCheckpointFlag]);
    EXPECT_EXIT(onMainMenu(quitValue), ::testing::ExitedWithCode(0), "");
}

TEST_F(MenuEffects, InTheModelViewTheMenuShapesTheModelAndLeavesGroundAndSkyAsDesigned)
{
    viewer.modelView = true;
    // 0.25 is a marker: the diffuse choice writes 1, so a ground still at 0.25 was passed over,
    // while viewedModel must change.
    groundModel.diffuse[0] = 0.25f;
    viewedModel.diffuse[0] = 0.25f;
    onNormalsMenu(edgesShownValue);
    onNormalsMenu(normalsShownValue);
    onTexturingMenu(texturingOnValue);
    onMaterialsMenu(diffuseMaterialsValue);
    EXPECT_TRUE(viewedModel.showEdges);
    EXPECT_TRUE(viewedModel.showNormals);
    EXPECT_TRUE(viewedModel.texturingOn);
    EXPECT_EQ(viewedModel.diffuse[0], 1);
    for (const Model* m : {&groundModel, &skyModel}) {
        EXPECT_FALSE(m->showEdges);
        EXPECT_FALSE(m->showNormals);
        EXPECT_FALSE(m->texturingOn);
    }
    EXPECT_EQ(groundModel.diffuse[0], 0.25f);
    // SetUp resets only the models in SceneList, so the switches set on viewedModel are cleared by
    // hand.
    viewedModel.showEdges = viewedModel.showNormals = viewedModel.texturingOn = false;
}

TEST_F(MenuEffects, StartRaceInTheModelViewOnlySaysThereIsNoCourseForThreeSeconds)
{
    viewer.modelView = true;
    viewer.notice = "start-up notice";
    const RaceState before = race;
    // Read before the click, so the notice starts at this time or slightly later. With a start 1
    // ms later it ends at 3001: 2998 still shows it and 3001 no longer does, whichever of the two
    // the click read.
    const int clickMs = elapsedMilliseconds();
    onMainMenu(startRaceValue);
    EXPECT_EQ(race.raceState, before.raceState);
    EXPECT_EQ(viewer.firstPerson, 0);
    EXPECT_EQ(viewer.navTarget, navCamera);
    // The default position of a fresh ViewerState, which shows that the player was not moved to
    // the race start.
    expectVec3Eq(viewer.playerPosition, {0, 3, 2});
    struct Case {
        int afterMs;
        const char* notice;
    };
    // The click's clock reading may run a millisecond ahead of the one read here.
    const Case cases[] = {{0, "No race course in the model view"},
                          {2998, "No race course in the model view"},
                          {3001, "start-up notice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterMs);
        // The time is passed in, so three seconds can be checked without waiting. Once the message
        // has run out, the notice set earlier shows again.
        EXPECT_EQ(noticeAt(viewer, clickMs + c.afterMs), c.notice);
    }
}

} // namespace
