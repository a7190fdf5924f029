#include "platform/tween/PooledLife.h"

#include "platform/Engine.h"

void PooledLife::End(GameObject& object) { object.GetEngine().Tweens().DropFor(object); }
