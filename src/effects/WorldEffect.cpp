/*
 * Sends each request for a world effect to the maker that creates it. The named plays use fixed
 * makers and Play picks one by kind; both end in Show, which answers the time the effect stays.
 * WorldPosOf supplies positions for effects over UI elements.
 */
#include "effects/WorldEffect.h"

#include "effects/WorldEffectManager.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

// The flag, not the sprite, chooses the maker's overload, so a null sprite still takes the picture
// path when withSprite is true. Without a maker nothing shows and the answer is 0.
float WorldEffect::Show(WorldEffectManager* maker, Vec3 worldPos, const Sprite* sprite, bool withSprite,
                        float multiple) {
    if (!maker) return 0;
    const float duration = withSprite ? maker->CreateAnimationObject(worldPos, sprite, multiple)
                                      : maker->CreateAnimationObject(worldPos, multiple);
    // The maker's duration is stretched by the factor: 0.5 seconds with a multiple of 2 answers 1.
    return duration * multiple;
}

float WorldEffect::PlayCleanPieceAnim(Vec3 worldPos, float multiple) { return Show(cleanPiece, worldPos, nullptr, false, multiple); }
float WorldEffect::PlayFixedAnim(Vec3 worldPos, const Sprite* sprite, float multiple) {
    return Show(fix, worldPos, sprite, true, multiple);
}
float WorldEffect::PlaySparkleAnim(Vec3 worldPos, float multiple) { return Show(sparkle, worldPos, nullptr, false, multiple); }
float WorldEffect::PlayCleanGirlAnim(Vec3 worldPos, float multiple) { return Show(cleanGirl, worldPos, nullptr, false, multiple); }
float WorldEffect::PlayFixGirlAnim(Vec3 worldPos, float multiple) { return Show(fixGirl, worldPos, nullptr, false, multiple); }

float WorldEffect::Play(WorldEffectKind kind, Vec3 worldPos, float multiple) {
    const auto index = static_cast<std::size_t>(kind);
    // The bounds check also covers a negative kind, which becomes a huge index when cast. An empty
    // slot gives 0 too, through Show.
    return index < makers.size() ? Show(makers[index], worldPos, nullptr, false, multiple) : 0.0f;
}

// Takes the picture path even for a null sprite, unlike the overload without one.
float WorldEffect::Play(WorldEffectKind kind, Vec3 worldPos, const Sprite* sprite, float multiple) {
    const auto index = static_cast<std::size_t>(kind);
    return index < makers.size() ? Show(makers[index], worldPos, sprite, true, multiple) : 0.0f;
}

Vec3 WorldEffect::WorldPosOf(const RectTransform& rect) const {
    const Engine& engine = GetEngine();
    const Camera* camera = Camera::Main(engine);
    // The screen point goes back into the world through the main camera; without that camera the
    // answer is the origin.
    return camera ? camera->ScreenToWorldPoint(rect.ScreenPoint(), engine.GetScreen()) : Vec3{};
}
