/*
 * Shows the formula keys in a list inside a window-modal dialog owned by the main window, and
 * reports the choice when the window closes. The report is the current item's text if that item is
 * still selected, or an empty string otherwise. The window then deletes itself.
 */
#include "betting/ui/TmasterFrm.h"

#include "betting/cast/castTexts.h"
#include "platform/ui/OwnedWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TmasterFrm::TmasterFrm(const QStringList& keys, QWidget* owner) : QWidget(owner, Qt::Dialog)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("masterFrm"));
    setWindowTitle(CastTexts::MasterCaption);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    LST_Master = new QListWidget(this);
    LST_Master->setObjectName(QStringLiteral("LST_Master"));
    LST_Master->addItems(keys);
    LB_1 = new QLabel(CastTexts::MasterHint, this);
    LB_1->setObjectName(QStringLiteral("LB_1"));
    QPalette palette = LB_1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    LB_1->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LST_Master, 1);
    layout->addWidget(LB_1);
    resize(300, 260);
}

void TmasterFrm::closeEvent(QCloseEvent* event)
{
    // Closed lets chosen fire only on the first close event, even if closeEvent runs again before
    // the window is freed.
    if (!Closed) {
        Closed = true;
        const QListWidgetItem* item = LST_Master->currentItem();
        // A current item that has been deselected counts as no choice, so the empty string is
        // sent.
        emit chosen(item && item->isSelected() ? item->text() : QString());
    }
    event->accept();
}
