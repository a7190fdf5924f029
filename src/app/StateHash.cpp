/*
 * Folds the current state of the game into one 64-bit number by feeding values, one after another,
 * into a running hash. StateHash::Of starts a fresh hash and passes it through the Add functions
 * below in a fixed order; they read the engine it was given and the current singleton instances.
 * Numbers, flags and text all end up in AddBits, the one place where the running value changes.
 * The result depends on the order and number of the values as well as on the values themselves, so
 * adding, dropping or moving a call changes the hashes of otherwise identical games.
 */
#include "app/StateHash.h"

#include <bit>

#include "board/BlockSlideControlPad.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/DebugManager.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/nav/NavAgent.h"
#include "traps/TileDict.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapAim.h"

// Takes all eight bytes, lowest first, with the xor before the multiply as FNV-1a requires. For
// 0x0102 it mixes in 02, then 01, then six zero bytes, which still multiply the value. The
// multiplication wraps modulo 2^64, which is well defined for unsigned integers.
void StateHash::AddBits(uint64_t bits) {
    constexpr uint64_t PRIME = 1099511628211ull;
    for (int i = 0; i < 8; ++i) {
        value ^= (bits >> (8 * i)) & 0xff;
        value *= PRIME;
    }
}

// The 32-bit pattern is widened with zeros, so 1.0f goes in as 0x3f800000. Comparing patterns is
// stricter than ==: 0.0f and -0.0f hash differently.
void StateHash::AddFloat(float number) { AddBits(std::bit_cast<uint32_t>(number)); }

void StateHash::AddDouble(double number) { AddBits(std::bit_cast<uint64_t>(number)); }

void StateHash::AddText(std::string_view text) {
    // The length goes first so that neighbouring texts can't run together: "ab" then "c" feeds 2,
    // a, b, 1, c, while "a" then "bc" feeds 1, a, 2, b, c.
    AddInt(static_cast<int64_t>(text.size()));
    // Plain char is signed on some platforms; without the cast, byte 0xE9 would be sign-extended
    // there and hash differently.
    for (const char c : text) AddBits(static_cast<unsigned char>(c));
}

std::string StateHash::Hex(uint64_t hash) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, the lowest four bits into the last place, and keeps leading zeros:
    // 0x2f becomes "000000000000002f".
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = DIGITS[hash & 0xf];
    return text;
}

namespace {

// Each part starts with its own tag, and an absent part hashes as its tag alone, so a part
// that is missing never reads as another part's numbers.
enum class Part : int64_t { Engine = 1, Routines, Settings, Run, Player, Waves, Slimes, Traps, Board, Choices };

void AddEngine(StateHash& hash, Engine& engine) {
    hash.AddInt(static_cast<int64_t>(Part::Engine));
    const Time& clock = engine.GetTime();
    hash.AddBits(clock.frameCount);
    hash.AddDouble(clock.time);
    hash.AddDouble(clock.unscaledTime);
    hash.AddFloat(clock.timeScale);
    const Random& random = engine.GetRandom();
    // Seed and draw count go in together, so runs that share a seed but have drawn a different
    // number of times differ here, even before a draw shows in play.
    hash.AddBits(random.SeedValue());
    hash.AddBits(random.Draws());
    const Scene* scene = engine.ActiveScene();
    // With no active scene, an empty name (length 0) and load number 0 are hashed.
    hash.AddText(scene ? scene->Name() : std::string_view());
    hash.AddBits(scene ? scene->LoadNumber() : 0);

    // Every timer in flight: the wave pause, the slimes' release, the board's waits, the
    // repairs and the effects.
    hash.AddInt(static_cast<int64_t>(Part::Routines));
    // Waits are hashed in the order they are visited, so that order has to be the same in two runs
    // for their hashes to match.
    engine.Routines().ForEachWait([&hash](uint64_t id, Routine::Wait wait, double until, uint64_t sinceFrame) {
        hash.AddBits(id);
        hash.AddInt(static_cast<int64_t>(wait));
        hash.AddDouble(until);
        hash.AddBits(sinceFrame);
    });
}

void AddSettings(StateHash& hash) {
    hash.AddInt(static_cast<int64_t>(Part::Settings));
    hash.AddBool(PlaySettings::Current.lesson);
    hash.AddBool(PlaySettings::Current.buffer);
    hash.AddBool(PlaySettings::Current.rescue);
    // Only when on, so that a classic run's hash stays what it was before the setting existed.
    if (PlaySettings::Current.curve) hash.AddInt(int64_t{0x43757276});
    hash.AddBool(DebugManager::GodModeOn);
    hash.AddBool(FastForward::Instance && FastForward::Instance->IsOn());
    // The run's points only while they are kept, so a classic run hashes as it always has.
    if (PlaySettings::Current.points) {
        // This marker sets points being on without a RunScore apart from points being off.
        hash.AddBool(true);
        if (const RunScore* score = RunScore::Instance) {
            hash.AddInt(score->Points());
            hash.AddInt(score->BestPoints());
            hash.AddInt(score->Combo());
            hash.AddInt(score->RepairChain());
        }
    }
}

void AddRun(StateHash& hash) {
    hash.AddInt(static_cast<int64_t>(Part::Run));
    if (const GameManager* manager = GameManager::Instance) {
        hash.AddInt(static_cast<int64_t>(manager->GameState()));
        hash.AddBits(manager->RunNumber());
        hash.AddBits(manager->RunStartFrame());
        hash.AddBool(manager->BetweenWaves());
        hash.AddInt(manager->Damage());
    }
    hash.AddInt(static_cast<int64_t>(Part::Player));
    if (const Player* player = Player::Instance) {
        hash.AddInt(player->Health());
        hash.AddInt(player->MaxHealth());
        hash.AddInt(player->Score());
        hash.AddInt(player->SlimeCount());
        hash.AddBool(player->IsHighScore());
    }
    hash.AddInt(static_cast<int64_t>(Part::Waves));
    // The wave controller is reached through the game manager, so without a manager the Waves tag
    // stands alone.
    const WaveController* waves = GameManager::Instance ? GameManager::Instance->GetWaveController() : nullptr;
    if (waves) {
        hash.AddInt(waves->Wave());
        hash.AddInt(waves->CurrentSlimeCount());
        hash.AddBool(waves->IsWaveRunning());
    }
}

void AddLane(StateHash& hash) {
    hash.AddInt(static_cast<int64_t>(Part::Slimes));
    if (const SlimeSpawner* spawner = SlimeSpawner::Instance) {
        hash.AddInt(spawner->RequestedSlimes());
        hash.AddInt(spawner->SlimesToRelease());
        // The count precedes the entries and marks where the list ends. The slimes follow in list
        // order, so the same slimes in another order give another hash.
        hash.AddInt(static_cast<int64_t>(spawner->slimes.size()));
        for (const Slime* slime : spawner->slimes) {
            const Vec3 p = slime->GetTransform().Position();
            hash.AddFloat(p.x);
            hash.AddFloat(p.y);
            hash.AddFloat(p.z);
            hash.AddBool(slime->isDead);
            hash.AddBool(slime->HasLeftLane());
            const NavAgent* agent = slime->Agent();
            hash.AddBool(agent && agent->isStopped);
            hash.AddFloat(agent ? agent->speed : 0.0f);
        }
    }
    // Only traps not yet repaired are listed; a repair leaves the list when it starts and
    // runs on as a timed routine until the trap has faded.
    hash.AddInt(static_cast<int64_t>(Part::Traps));
    if (const TrapTileHub* hub = TrapTileHub::Instance) {
        hash.AddInt(static_cast<int64_t>(hub->tileDatas.size()));
        for (const TileDict& entry : hub->tileDatas) {
            hash.AddInt(entry.position.x);
            hash.AddInt(entry.position.y);
            hash.AddInt(entry.position.z);
            // -1 marks an entry without a trap block; it is none of the BlockType values, whose
            // None is -999.
            hash.AddInt(entry.trapBlock ? static_cast<int64_t>(entry.trapBlock->BlockType()) : -1);
        }
    }
}

void AddBoard(StateHash& hash) {
    hash.AddInt(static_cast<int64_t>(Part::Board));
    const MergeBoard* board = MergeBoard::Instance;
    const MergeBoardInformer* grid = board ? board->BoardInformer() : nullptr;
    // Without a grid nothing after the tag is hashed, neither the board's counters nor the kept
    // swipe.
    if (!grid) return;
    // Each of the 16 cells feeds exactly three values, row by row, so a block's place follows from
    // its position in the sequence and needs no coordinates.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const MergeSlot* slot = grid->GetSlot(x, y);
            // An empty cell feeds -1, false, false; -1 stays distinct from MergeType::Clear, which
            // is 0.
            const MergeBlock* block = slot && slot->Occupied() ? slot->CurrentBlock() : nullptr;
            // The type's code holds the block's level and element.
            hash.AddInt(block ? static_cast<int64_t>(block->MergeType()) : -1);
            hash.AddBool(block && block->locked);
            hash.AddBool(block && block->Completed());
        }
    hash.AddInt(static_cast<int64_t>(board->blocks.size()));
    hash.AddInt(static_cast<int64_t>(board->completedBlocks.size()));
    // List order counts here as well; a completed block without a slot feeds -1, -1.
    for (const MergeBlock* block : board->completedBlocks) {
        const MergeSlot* slot = block->CurrentSlot();
        hash.AddInt(slot ? slot->coordinates.x : -1);
        hash.AddInt(slot ? slot->coordinates.y : -1);
    }
    hash.AddBool(board->waiting);
    hash.AddBool(board->boardCleared);
    hash.AddInt(board->completedCount);
    hash.AddInt(board->moves);
    hash.AddInt(board->rescueCount);
    hash.AddInt(board->freeRescueCount);
    const BlockSlideControlPad* pad = BlockSlideControlPad::Instance;
    // A kept swipe can still become a move later, so two boards that look alike must differ if
    // only one has a swipe waiting. No pad hashes like no kept swipe.
    const Vec2 buffered = pad ? pad->BufferedSwipe() : Vec2{};
    hash.AddFloat(buffered.x);
    hash.AddFloat(buffered.y);
}

// The choices on the lane, hashed only while one of their settings is on, so a classic run
// keeps its hashes: the settings, the aims in serving order, the key cursor, the completed
// blocks' elements, the repairs made and the next block's element.
void AddChoices(StateHash& hash, const Engine& engine) {
    const PlaySettings& settings = PlaySettings::Current;
    // The return has to come before the tag, since even a lone tag would alter the hash.
    if (!settings.aim && !settings.match && !settings.preview) return;
    hash.AddInt(static_cast<int64_t>(Part::Choices));
    hash.AddBool(settings.aim);
    hash.AddBool(settings.match);
    hash.AddBool(settings.preview);
    const FlexibleTrapFixer* fixer = engine.FindComponent<FlexibleTrapFixer>();
    // -1 means there is no fixer, 0 a fixer with no aims.
    hash.AddInt(fixer ? static_cast<int64_t>(fixer->Aims().size()) : -1);
    if (fixer) {
        for (const Vec3i& cell : fixer->Aims()) {
            hash.AddInt(cell.x);
            hash.AddInt(cell.y);
        }
        hash.AddInt(fixer->Repairs());
        hash.AddBool(fixer->LastRepair().matched);
    }
    const auto cursor = TrapAim::Instance ? TrapAim::Instance->Cursor() : std::nullopt;
    // Hashed before the coordinates, so that no cursor differs from a cursor at 0, 0.
    hash.AddBool(cursor.has_value());
    if (cursor) {
        hash.AddInt(cursor->x);
        hash.AddInt(cursor->y);
    }
    if (const MergeBoard* board = MergeBoard::Instance) {
        // Same list and order as in AddBoard, so the nth element here belongs to the nth pair of
        // slot coordinates there.
        for (const MergeBlock* block : board->completedBlocks) hash.AddInt(static_cast<int64_t>(block->BlockType()));
        hash.AddInt(static_cast<int64_t>(board->NextElement()));
    }
}

}  // namespace

// Each call starts again from the initial value, so the result covers the present state only and
// carries nothing over from earlier steps. Call it on the thread that runs the game:
// BlockSlideControlPad::Instance, for one, is thread_local and would not be this game's pad
// elsewhere.
uint64_t StateHash::Of(Engine& engine) {
    StateHash hash;
    AddEngine(hash, engine);
    AddSettings(hash);
    AddRun(hash);
    AddLane(hash);
    AddBoard(hash);
    AddChoices(hash, engine);
    return hash.Value();
}
