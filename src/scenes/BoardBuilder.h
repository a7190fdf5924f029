// Builds the merge board into the game scene's canvas: the merge table, the 16 slots laid on
// the board frame, the block pool with its block template, the board controller, the swipe
// pad over the frame, and the frozen board's rescue offer.
#pragma once

class Engine;
class GameObject;
class MergeBoard;
struct GameAssets;

namespace BoardBuilder {

// The clips of assets/anim every merge block plays; the start-up check asks for each.
inline constexpr const char* BLOCK_CLIPS[] = {"block/Idle", "block/Appear", "block/Complete", "block/Fly"};
// The decoration pictures of every merge block (the glow, the golden rim's and the top level's
// star); one missing is drawn without, with one warning at start-up.
inline constexpr const char* GLOW_SPRITE = "fx/BigSparkle";
inline constexpr const char* STAR_SPRITE = "fx/Star";
inline constexpr const char* DECORATION_SPRITES[] = {GLOW_SPRITE, STAR_SPRITE};

// `frame` is the canvas element the board is laid on. Throws AssetError for a broken table.
MergeBoard& Build(Engine& engine, const GameAssets& assets, GameObject& frame);
// The next block's tile (`NextBlock` of the game layout's canvas), once the canvas exists;
// nothing where the layout lacks it.
void BuildPreview(Engine& engine, MergeBoard& board);

}  // namespace BoardBuilder
