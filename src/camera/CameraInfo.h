// Measures, once, the world rectangle the game camera shows, and answers the decorations with
// the camera's position in the drawing plane and that rectangle as a box.
#pragma once

#include "platform/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

class Camera;

class CameraInfo : public Component {
public:
    static inline thread_local CameraInfo* Instance = nullptr;

    explicit CameraInfo(Camera* camera = nullptr) : camera(camera) {}

    void Awake() override;
    void Start() override;
    void Update() override;

    // The position of this object with z = 0; also kept for GetBounds.
    Vec3 GetCameraPosInXYPlane();
    // The box centred on the last kept position, of the measured size; also kept.
    Bounds GetBounds();

    float ScreenAspect() const { return screenAspect; }
    float CameraHeight() const { return cameraHeight; }
    Vec3 BoundsSize() const { return boundsSize; }
    bool Measured() const { return measured; }

private:
    // Takes the screen shape and the zoom; false (nothing taken) while the screen is empty.
    bool Measure();

    Camera* camera;
    float screenAspect = 1;
    float cameraHeight = 0;
    Vec3 boundsSize{0, 0, 1};
    Bounds bounds;
    Vec3 posInXYplane;
    bool measured = false;
};
