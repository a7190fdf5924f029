/*
 * Ends an object's life by dropping its tweens from the engine's runner.
 */
#include "platform/tween/PooledLife.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/TweenRunner.h"

void PooledLife::End(GameObject& object) { object.GetEngine().Tweens().DropFor(object); }
