// One slime walking the lane: a pooled object sent from a spawn point toward the goal on the
// navigation mesh. It walks only while the game is Playing and keeps its drawing order in
// step with its height. Touching the goal saves it (one saved slime, one point) and sends it
// straight back to the pool; touching a trap kills it (the player loses the game manager's
// damage, the death sound plays, a death text shows) and it goes back once its death clip
// has played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Poolable.h"
#include "lane/ISortable.h"
#include "platform/Component.h"
#include "platform/math/Math.h"

class Animator;
class ClipPlayer;
class GameObject;
class NavAgent;
class SpriteRenderer;
class Transform;
struct Clip;
struct Sprite;

class Slime : public Component, public Poolable, public ISortable {
public:
    struct Fields {
        SpriteRenderer* spriteRenderer = nullptr;
        ClipPlayer* anim = nullptr;
        const Clip* dieAnimationClip = nullptr;
        NavAgent* agent = nullptr;
        Animator* animator = nullptr;        // "Walk" while walking, "Idle" while standing
        std::vector<GameObject*> dieTexts;   // one of them shows at death
        GameObject* dieNumber = nullptr;    // shows with the death text
        float speedMin = 0.5f;               // the walking speed is drawn from [min, max]
        float speedMax = 2.0f;
    };

    Slime() = default;
    explicit Slime(Fields fields) : fields(std::move(fields)) {}

    float speed = 0;  // editor value; nothing reads it
    Transform* tr = nullptr;
    bool isDead = false;
    Rgba defaultColor{1, 1, 1, 1};
    float dieAnimTime = 0;
    float agentDrift = 1e-4f;
    int32_t dieTextIndex = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void Init(Vec3 pos, Vec3 dest, const Sprite* sprite);
    void GoalIn();
    void Die();
    void DestroySelf();
    void SetSort() override;

    ObjectPool<GameObject>* Pool() const override { return pool; }
    void SetPool(ObjectPool<GameObject>* value) override { pool = value; }
    void ReleaseObject() override;

    // Saved or killed in this life: no contact counts any more until the next Init.
    bool HasLeftLane() const { return leftLane; }
    NavAgent* Agent() const { return fields.agent; }
    const Fields& GetFields() const { return fields; }

private:
    Routine DieAnimation(uint32_t life);
    void DieEffect();
    void ReturnToPool();

    Fields fields;
    ObjectPool<GameObject>* pool = nullptr;
    bool leftLane = false;
    uint32_t life = 0;  // goes up at every Init and every return to the pool
};
