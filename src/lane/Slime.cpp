/*
 * Carries a pooled slime through one life after another. Init starts a life, Update walks or halts
 * it with the game state, and the first contact with a goal or trap ends it: GoalIn releases the
 * slime at once, Die only after a routine has waited out the death clip. Both ways end in
 * ReleaseObject, which takes the slime off the spawner's list and then pools it. The `life`
 * counter ties a waiting death routine to the life that started it.
 */
#include "lane/Slime.h"

#include "core/CurveTuning.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "effects/WorldEffect.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "sound/GameSound.h"

namespace {

// A missing game manager counts as not playing, so slimes stand still and ignore contacts.
bool IsPlaying() {
    const GameManager* manager = GameManager::Instance;
    return manager && manager->GameState() == GameState::Playing;
}

}  // namespace

void Slime::Awake() {
    // Parts set beforehand are kept; only the missing ones are looked up.
    if (!tr) tr = &GetTransform();
    if (!fields.spriteRenderer) fields.spriteRenderer = GetComponent<SpriteRenderer>();
    if (!fields.agent) fields.agent = GetComponent<NavAgent>();
    // The agent never turns the slime: it stays upright in the x-y plane (NavAgent writes only
    // the position back).
    dieAnimTime = fields.dieAnimationClip ? fields.dieAnimationClip->length : 0;
}

void Slime::Init(Vec3 pos, Vec3 dest, const Sprite* sprite) {
    // The death text of the last life stays active through pooling, so it is hidden here, by the
    // index DieEffect remembered. The bounds are checked because the list may be empty.
    if (!fields.dieTexts.empty() && dieTextIndex >= 0 && static_cast<std::size_t>(dieTextIndex) < fields.dieTexts.size() &&
        fields.dieTexts[static_cast<std::size_t>(dieTextIndex)])
        fields.dieTexts[static_cast<std::size_t>(dieTextIndex)]->SetActive(false);
    if (fields.dieNumber) fields.dieNumber->SetActive(false);
    isDead = false;
    leftLane = false;
    ++life;
    if (fields.spriteRenderer) {
        fields.spriteRenderer->sprite = sprite;
        fields.spriteRenderer->color = defaultColor;
    }
    // The slime has to be active for its life to count: contacts and ReturnToPool both ignore an
    // inactive one.
    GetGameObject().SetActive(true);
    Random& random = GetEngine().GetRandom();
    float walk = random.Range(fields.speedMin, fields.speedMax);
    // The curve scales the drawn speed, so the result may lie outside speedMin to speedMax.
    if (const CurveTuning* curve = CurveTuning::Active()) {
        const WaveController* waves = GameManager::Instance->GetWaveController();
        if (waves) walk *= curve->SpeedFactor(waves->Wave());
    }
    // Only an x of exactly 0 is replaced; this costs one more random draw, so the number of draws
    // per slime depends on its spawn point.
    if (pos.x == 0) pos.x = random.Range(0.5f, 1.0f);
    if (fields.agent) {
        fields.agent->speed = walk;
        fields.agent->isStopped = !IsPlaying();
        fields.agent->Warp(pos);
        fields.agent->SetDestination(dest);
    } else {
        tr->SetPosition(pos);
    }
    if (fields.animator) {
        fields.animator->ResetTrigger();
        fields.animator->SetTrigger(IsPlaying() ? "Walk" : "Idle");
    }
    SetSort();
}

void Slime::Update() {
    NavAgent* agent = fields.agent;
    if (isDead) {
        if (agent) agent->isStopped = true;
        return;
    }
    if (IsPlaying()) {
        // Undoes the stop made while the game was not playing, including the one Init sets for a
        // slime made outside play.
        if (agent && agent->isStopped) agent->isStopped = false;
        SetSort();
        if (fields.animator) fields.animator->SetTrigger("Walk");
    } else {
        if (agent) agent->isStopped = true;
        if (fields.animator) fields.animator->SetTrigger("Idle");
    }
}

void Slime::OnTriggerEnter2D(Collider2D& other) {
    // One way off the lane per life: a slime that touches the goal and a trap in the same
    // frame, or is pooled while a contact is still being delivered, counts once.
    if (!IsPlaying() || isDead || leftLane || !GetGameObject().ActiveInHierarchy()) return;
    if (other.CompareTag("Goal")) {
        GoalIn();
    } else if (other.CompareTag("Trap")) {
        // This flag makes Update hold the agent still and send no more walk or idle triggers while
        // the death clip plays.
        isDead = true;
        Die();
    }
}

void Slime::GoalIn() {
    leftLane = true;
    if (WorldEffect* effects = WorldEffect::Instance) effects->Play(WorldEffectKind::SlimeSaved, GetTransform().Position());
    // Counted before the release, because taking the last slime off the list can move the game on
    // to its next wave.
    if (auto* player = RequireInstance(Player::Instance, "Player", "counting a saved slime")) {
        player->SlimeCountUpdate(1);
        player->ScoreUpdate(1);
    }
    GameSound::Play(AudioClipEnum::SLIME_SAVED_SFX);
    ReleaseObject();
}

// The slime stays on the spawner's list until DieAnimation releases it, so a wave cannot end while
// its last slime is still dying.
void Slime::Die() {
    leftLane = true;
    if (WorldEffect* effects = WorldEffect::Instance) effects->Play(WorldEffectKind::SlimeDying, GetTransform().Position());
    if (auto* player = RequireInstance(Player::Instance, "Player", "the cost of a slime on a trap"))
        player->TakeTrapDamage(GameManager::Instance ? GameManager::Instance->Damage() : 0);
    GameSound::Play(AudioClipEnum::SLIME_DIE_SFX);
    if (fields.agent) fields.agent->isStopped = true;
    if (fields.anim && fields.dieAnimationClip) fields.anim->Play(fields.dieAnimationClip->name);
    StartRoutine(DieAnimation(life));
}

// Started in life 3, the routine would find 4 after a return to the pool and 5 after the next
// Init, and would leave that later life alone. Without a death clip the wait is 0 seconds.
Routine Slime::DieAnimation(uint32_t startedIn) {
    DieEffect();
    co_await WaitSeconds{dieAnimTime};
    // Pooling ends this routine; the check keeps a later life safe even so.
    if (startedIn != life || !GetGameObject().ActiveInHierarchy()) co_return;
    ReleaseObject();
}

void Slime::DieEffect() {
    if (!fields.dieTexts.empty()) {
        // The upper bound is exclusive: three texts give an index from 0 to 2. It is stored so
        // that the next Init can hide the same text.
        dieTextIndex = GetEngine().GetRandom().Range(0, static_cast<int32_t>(fields.dieTexts.size()));
        if (GameObject* text = fields.dieTexts[static_cast<std::size_t>(dieTextIndex)]) text->SetActive(true);
    }
    if (fields.dieNumber) fields.dieNumber->SetActive(true);
}

void Slime::ReleaseObject() {
    // Comes before the return to the pool: RemoveSlime may start the next wave, and a spawn made
    // inside that call cannot be handed this slime while it is still out.
    if (SlimeSpawner* spawner = SlimeSpawner::Instance) spawner->RemoveSlime(this);
    ReturnToPool();
}

// Leaves the spawner's list alone: ClearSlimes calls this while looping over that list, and
// erasing an entry there would invalidate the loop. ClearSlimes empties the list itself
// afterwards.
void Slime::DestroySelf() { ReturnToPool(); }

void Slime::ReturnToPool() {
    if (!pool) {
        Log::Error("slime '" + GetGameObject().name + "' has no pool to return to");
        return;
    }
    // A slime already back in its pool (cleared, then reached by a late call) is not returned
    // twice.
    if (!GetGameObject().ActiveSelf()) return;
    // A new life number makes a death routine still waiting give up, and leftLane turns away late
    // contacts until the next Init.
    ++life;
    leftLane = true;
    pool->Return(&GetGameObject());
}

void Slime::SetSort() {
    if (fields.spriteRenderer) fields.spriteRenderer->sortingOrder = SortingOrderAt(GetTransform().Position().y);
}
