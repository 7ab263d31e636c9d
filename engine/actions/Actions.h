#pragma once

// Every action kind, for code that runs actions.
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/BasicActions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
