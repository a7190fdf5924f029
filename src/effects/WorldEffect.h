// The one entry point for world effects: each call shows a fresh pooled effect at a world
// position and answers how long it stays. Game code calls Play with the moment it shows;
// the five named plays are the makers' own entry points.
#pragma once

#include <array>

#include "effects/WorldEffectKind.h"
#include "platform/Component.h"
#include "platform/math/Math.h"

class RectTransform;
class WorldEffectManager;
struct Sprite;

class WorldEffect : public Component {
public:
    static inline thread_local WorldEffect* Instance = nullptr;

    WorldEffectManager* cleanPiece = nullptr;
    WorldEffectManager* fix = nullptr;        // takes a picture
    WorldEffectManager* sparkle = nullptr;
    WorldEffectManager* cleanGirl = nullptr;
    WorldEffectManager* fixGirl = nullptr;
    float Yoffset = 0;
    // The maker shown at each moment of play (empty: that moment shows nothing).
    std::array<WorldEffectManager*, WORLD_EFFECT_KIND_COUNT> makers{};

    void Awake() override { RegisterInstance(Instance); }

    float PlayCleanPieceAnim(Vec3 worldPos, float multiple);
    float PlayFixedAnim(Vec3 worldPos, const Sprite* sprite, float multiple);
    float PlaySparkleAnim(Vec3 worldPos, float multiple);
    float PlayCleanGirlAnim(Vec3 worldPos, float multiple);
    float PlayFixGirlAnim(Vec3 worldPos, float multiple);

    // The effect of a moment of play; `sprite` replaces the effect's picture where it has one.
    float Play(WorldEffectKind kind, Vec3 worldPos, float multiple = 1);
    float Play(WorldEffectKind kind, Vec3 worldPos, const Sprite* sprite, float multiple = 1);

    // The world point under a UI element's pivot (through the main camera), for effects of
    // things drawn on a canvas (the board's blocks).
    Vec3 WorldPosOf(const RectTransform& rect) const;

private:
    static float Show(WorldEffectManager* maker, Vec3 worldPos, const Sprite* sprite, bool withSprite, float multiple);
};
