// The "NEXT" tile beside the board (the preview setting): the picture of the element the next
// spawned block will have, so a swipe can be planned. Hidden while the preview is off. The
// tile pops briefly whenever the element it shows changes.
#pragma once

#include "board/BlockType.h"
#include "platform/Component.h"

class GameObject;
class Image;
class MergeBoard;

class NextBlockView : public Component {
public:
    struct Fields {
        MergeBoard* board = nullptr;
        GameObject* panel = nullptr;  // the tile's panel, shown while there is a next element
        Image* tile = nullptr;        // shows the element's level-1 block
    };
    static constexpr float POP_SECONDS = 0.18f;

    NextBlockView() = default;
    explicit NextBlockView(Fields fields) : fields(fields) {}

    void Update() override;

    // The element the tile shows, None while it is hidden.
    BlockType Shown() const { return shown; }

private:
    Fields fields;
    BlockType shown = BlockType::None;
    float popLeft = 0;
};
