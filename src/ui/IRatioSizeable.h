// UI that fits its size to a picture's shape.
#pragma once

struct Sprite;

class IRatioSizeable {
public:
    virtual ~IRatioSizeable() = default;
    virtual void ResizeImage(const Sprite* sprite) = 0;
};
