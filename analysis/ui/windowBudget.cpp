/*
 * Creates a pass-time evaluation budget whose breath step lets the window process events between
 * evaluations.
 */
#include "analysis/ui/windowBudget.h"

#include <QCoreApplication>

EvaluationBudget windowEvaluationBudget()
{
    EvaluationBudget budget(EvaluationBudget::PassTime);
    // Excluding user input keeps the window painting while clicks and keys wait until the pass
    // ends.
    budget.setBreath([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    return budget;
}
