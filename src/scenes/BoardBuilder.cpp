/*
 * Puts the merge board together from engine objects and links its parts by pointer, so each part
 * is made before the ones that take its address: slots, informer, pool, board, then the components
 * on the frame. Positions, names and pool limits come from the game layout. The block template is
 * only described here: its function fills in a bare root object for each block it makes. The next
 * block's preview is built by a separate call that takes the finished board.
 */
#include "scenes/BoardBuilder.h"

#include <string>

#include "board/BlockSlideControlPad.h"
#include "board/BoardNudge.h"
#include "board/BoardRescue.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "board/MergeSystem.h"
#include "core/ObjectPoolMaker.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuild.h"
#include "ui/NextBlockView.h"

namespace {

// A child image of the block that its clips switch on (a glow behind it, a golden rim, the
// top level's star); hidden whenever the block comes onto the board.
GameObject& MakeDecoration(GameObject& block, const char* name, const char* sprite, Vec2 size) {
    Engine& engine = block.GetEngine();
    GameObject& child = engine.CreateObject(name, &block.transform);
    auto& rect = child.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    auto& image = child.AddComponent<Image>(engine.Sprites().Find(sprite));
    image.raycastTarget = false;
    child.SetActive(false);
    return child;
}

// The block template: a UI image with its clip player, three decoration children and the
// block itself. Copies are made by the block pool only.
const Prefab& BlockTemplate() {
    // The pool is given this prefab's address, so it has to outlive Build; a function-local static
    // does. The function captures nothing and takes the engine from the root it fills, so the
    // clips and pictures come from the engine that owns the copy, not from the one running when
    // the static was first made.
    static const Prefab prefab{"MergeBlock", {}, 0, {1, 1, 1}, true, [](GameObject& root) {
        Engine& engine = root.GetEngine();
        auto& rect = root.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.sizeDelta = {128, 128};
        auto& image = root.AddComponent<Image>();
        image.raycastTarget = false;  // swipes over a block reach the pad under it
        std::vector<const Clip*> clips;
        for (const char* key : BoardBuilder::BLOCK_CLIPS)
            clips.push_back(&engine.Animations().Require(key, "the merge block template"));
        auto& anim = root.AddComponent<ClipPlayer>(std::move(clips), "Idle");
        // The pointers lead to this root's own player and children, so two blocks never switch
        // each other's decorations.
        MergeBlock::Fields fields;
        fields.anim = &anim;
        fields.Glow = &MakeDecoration(root, "Glow", BoardBuilder::GLOW_SPRITE, {160, 160});
        fields.Gold = &MakeDecoration(root, "Gold", BoardBuilder::STAR_SPRITE, {64, 64});
        fields.Step4 = &MakeDecoration(root, "Step4", BoardBuilder::STAR_SPRITE, {48, 48});
        // The completed block's element badge, in its lower-right corner (its picture is set
        // when the block completes).
        fields.Element = &MakeDecoration(root, "Element", BoardBuilder::STAR_SPRITE, {64, 64});
        if (auto* badge = fields.Element->GetComponent<RectTransform>()) badge->anchoredPosition = {38, -38};
        root.AddComponent<MergeBlock>(std::move(fields));
    }};
    return prefab;
}

}  // namespace

MergeBoard& BoardBuilder::Build(Engine& engine, const GameAssets& assets, GameObject& frame) {
    const BoardLayout& layout = assets.game.board;
    // The table is parsed from its JSON again with the engine's own sprites: the loader checked it
    // against a sprite library that was local to the loader. assets.mergeTable has to be set by
    // now, since it is dereferenced without a test.
    engine.CreateObject("MergeSystem")
        .AddComponent<MergeSystem>(MergeTable::FromJson(*assets.mergeTable, engine.Sprites()));

    // Row by row, x first: the slot at x 2, y 1 is object "Slot21" and has index 2 + 4 * 1 = 6.
    // The two loops fill all 16 entries before the informer gets the list, so it sees no null
    // slot.
    std::vector<MergeSlot*> slots(16, nullptr);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            GameObject& object = engine.CreateObject("Slot" + std::to_string(x) + std::to_string(y), &frame.transform);
            auto& rect = object.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 1};  // from the frame's top-left corner
            // The layout counts y downwards and the canvas upwards, hence the minus. With
            // slotFirst {80, 80} and slotPitch 150, the slot at x 2, y 1 lies at {380, -230}.
            rect.anchoredPosition = {layout.slotFirst.x + layout.slotPitch * static_cast<float>(x),
                                     -(layout.slotFirst.y + layout.slotPitch * static_cast<float>(y))};
            rect.sizeDelta = {layout.slotSize, layout.slotSize};
            slots[static_cast<std::size_t>(x + 4 * y)] = &object.AddComponent<MergeSlot>();
        }
    auto& informer = engine.CreateObject("MergeBoardInformer").AddComponent<MergeBoardInformer>(4, 4, slots);

    GameObject* blocks = SceneBuild::FindInTree(frame, layout.blocks);
    auto& pool = engine.CreateObject("BlockPool").AddComponent<ObjectPoolMaker>();
    // Blocks go under the layout's blocks element, or straight under the frame when the frame's
    // tree has none of that name.
    pool.objectPoolInfo = {layout.poolCapacity, layout.poolMaxSize, &BlockTemplate(),
                           blocks ? &blocks->transform : &frame.transform};

    auto& board = engine.CreateObject("MergeBoard").AddComponent<MergeBoard>(&informer, &pool);
    GameObject* hint = layout.fullHint.empty() ? nullptr : SceneBuild::FindInTree(frame, layout.fullHint);
    // The nudge comes before the pad and the rescue because both take its address. An empty
    // fullHint, or a name not found in the frame, hands it a null hint.
    auto& nudge = frame.AddComponent<BoardNudge>(&board, frame.GetComponent<RectTransform>(), hint);
    frame.AddComponent<BlockSlideControlPad>(&board, &informer, &nudge);
    // No offer in the layout or in the frame's tree means no BoardRescue at all. With an offer, a
    // missing button or label is passed on as null.
    if (GameObject* offer = layout.rescueOffer.empty() ? nullptr : SceneBuild::FindInTree(frame, layout.rescueOffer)) {
        GameObject* button = SceneBuild::FindInTree(*offer, layout.rescueButton);
        GameObject* left = SceneBuild::FindInTree(*offer, "RescueLeftText");  // the game scene's label, if any
        Button* shake = button ? button->GetComponent<Button>() : nullptr;
        if (shake) shake->tapTravel = layout.rescueTapTravel;  // it lies over the board: a swipe is no shake
        frame.AddComponent<BoardRescue>(&board, &nudge, offer, shake,
                                        left ? left->GetComponent<Label>() : nullptr);
    }
    return board;
}

void BoardBuilder::BuildPreview(Engine& engine, MergeBoard& board) {
    // Both lookups go by name, and the function returns before making anything if either finds
    // nothing.
    GameObject* canvas = engine.FindObject("Canvas");
    GameObject* panel = canvas ? SceneBuild::FindInTree(*canvas, "NextBlock") : nullptr;
    if (!panel) return;
    SceneBuild::MakeLabel(engine, "NextCaptionText", SceneBuild::FindInTree(*panel, "NextCaption"), "NEXT", 34,
                          {0.32f, 0.2f, 0.12f, 1});
    GameObject* tile = SceneBuild::FindInTree(*panel, "NextTile");
    // The view sits on an object of its own, not under the panel it is given, so switching the
    // panel off does not switch the view off.
    engine.CreateObject("NextBlockView")
        .AddComponent<NextBlockView>(NextBlockView::Fields{&board, panel, tile ? tile->GetComponent<Image>() : nullptr});
}
