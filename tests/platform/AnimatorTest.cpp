// Named triggers over a clip player: each plays its clip; setting the running one again does
// not restart it unless the trigger asks to; an unknown trigger changes nothing.
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/anim/ClipPlayer.h"
#include "support/TempDir.h"

namespace {

// The key differs from the name ("t/Walk" against "Walk"), and the player and triggers below use
// the bare name. A clip without tracks will do, as the test reads just which clip runs and for how
// long.
Clip Named(const char* name, float length, bool loop) {
    Clip clip;
    clip.name = name;
    clip.key = std::string("t/") + name;
    clip.length = length;
    clip.loop = loop;
    return clip;
}

TEST(AnimatorTest, TriggersPlayTheirClips) {
    TempDir dir;
    Engine engine{EngineDef{1, dir.Path(), {}, 1.0 / 60, false}};
    const Clip idle = Named("Idle", 1, true);
    const Clip walk = Named("Walk", 1, true);
    const Clip hit = Named("Hit", 0.5f, false);
    // Both stay null until LoadSceneNow has run the scene function that fills them, so nothing may
    // use them before that.
    Animator* animator = nullptr;
    ClipPlayer* player = nullptr;
    engine.Scenes().Register("A", [&](Engine& e) {
        GameObject& object = e.CreateObject("Thing");
        player = &object.AddComponent<ClipPlayer>(std::vector<const Clip*>{&idle, &walk, &hit}, "Idle");
        // The third value makes a trigger restart its clip. Just "Hit" sets it, so "Walk" shows
        // the other behaviour.
        animator = &object.AddComponent<Animator>(
            std::vector<AnimatorTrigger>{{"Idle", "Idle"}, {"Walk", "Walk"}, {"Hit", "Hit", true}});
    });
    engine.LoadSceneNow("A");
    engine.StepFixed();

    EXPECT_TRUE(animator->SetTrigger("Walk"));
    EXPECT_EQ(player->CurrentClip(), &walk);
    // Six steps of 1/60 s are 0.1 s, well inside both Walk (1 s) and Hit (0.5 s), so the clip is
    // still running when its trigger is set again.
    for (int i = 0; i < 6; ++i) engine.StepFixed();
    const float into = player->PlayTime();
    ASSERT_GT(into, 0);
    animator->SetTrigger("Walk");  // already walking: goes on
    EXPECT_FLOAT_EQ(player->PlayTime(), into);
    animator->SetTrigger("Hit");
    for (int i = 0; i < 6; ++i) engine.StepFixed();
    animator->SetTrigger("Hit");  // a restarting trigger
    EXPECT_FLOAT_EQ(player->PlayTime(), 0);
    EXPECT_EQ(animator->CurrentTrigger(), "Hit");

    // Capturing starts here, so the count covers the failed trigger alone.
    LogCapture log;
    EXPECT_FALSE(animator->SetTrigger("Jump"));
    EXPECT_EQ(player->CurrentClip(), &hit);
    EXPECT_EQ(log.Count("no trigger 'Jump'", Log::Level::Error), 1);
}

}  // namespace
