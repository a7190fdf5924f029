/*
 * Ties scope entry and exit to the component's enable and disable callbacks.
 */
#include "platform/ui/FocusScope.h"

#include "platform/Engine.h"
#include "platform/ui/FocusNavigator.h"

void FocusScope::OnEnable() { GetEngine().Focus().EnterScope(*this); }

void FocusScope::OnDisable() { GetEngine().Focus().LeaveScope(*this); }
