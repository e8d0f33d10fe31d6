#pragma once

#include "core/EvaluationBudget.h"

// The budget of a pass over a user's expression that a window runs on its thread: EvaluationBudget::PassTime,
// with the window's messages, all but the user's input, let run between evaluations.
EvaluationBudget windowEvaluationBudget();
