/*
 * Lists the picked red numbers, none ticked, in a window-modal window that is freed on close.
 * Closing it emits bankerNumbers of the ticked numbers once through chosen.
 */
#include "betting/ui/TdragFrm.h"

#include "betting/cast/castTexts.h"
#include "betting/ui/checkListColumns.h"
#include "platform/ui/OwnedWindow.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QStatusBar>
#include <QVBoxLayout>

TdragFrm::TdragFrm(const std::vector<int>& pickedReds, QWidget* owner) : QWidget(owner, Qt::Dialog)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("dragFrm"));
    setWindowTitle(CastTexts::DragCaption);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    RxCkL_drag = makeColumnCheckList(QStringLiteral("RxCkL_drag"), this);
    for (int n : pickedReds)
        addCheckItem(RxCkL_drag, n, false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(CastTexts::DragStatus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RxCkL_drag);
    layout->addStretch();
    layout->addWidget(StatusBar1);
    resize(300, sizeHint().height());
}

void TdragFrm::closeEvent(QCloseEvent* event)
{
    // The flag keeps a repeated closeEvent from emitting the choice a second time.
    if (!Closed) {
        Closed = true;
        emit chosen(bankerNumbers(checkedNumbers(RxCkL_drag)));
    }
    event->accept();
}
