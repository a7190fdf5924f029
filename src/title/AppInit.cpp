/*
 * Start runs the load, using whatever LoadSceneName holds by then.
 */
#include "title/AppInit.h"

#include "platform/Engine.h"

void AppInit::Start() { GetEngine().LoadScene(LoadSceneName); }
