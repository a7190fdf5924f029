// Builds the merge board into the game scene's canvas: the merge table, the 16 slots laid on
// the board frame, the block pool with its block template, the board controller, the swipe
// pad over the frame, and the frozen board's rescue offer.
#pragma once

class Engine;
class GameObject;
class MergeBoard;
struct GameAssets;

namespace BoardBuilder {

// `frame` is the canvas element the board is laid on. Throws AssetError for a broken table.
MergeBoard& Build(Engine& engine, const GameAssets& assets, GameObject& frame);

}  // namespace BoardBuilder
