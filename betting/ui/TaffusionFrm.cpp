/*
 * Lets the user tick which unpicked red numbers to inject and choose the range for how many each
 * bet holds. A context menu on the list ticks or clears every number. When the window closes, it
 * emits the ticked numbers and the two chosen bounds once through chosen.
 */
#include "betting/ui/TaffusionFrm.h"

#include "betting/cast/castTexts.h"
#include "betting/ui/checkListColumns.h"
#include "platform/ui/OwnedWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

TaffusionFrm::TaffusionFrm(const std::vector<int>& pickedReds, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("affusionFrm"));
    setWindowTitle(CastTexts::AffusionCaption);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    checklist = makeColumnCheckList(QStringLiteral("checklist"), this);
    // Every number that injectableNumbers offers for the picked reds starts ticked.
    for (int n : injectableNumbers(pickedReds))
        addCheckItem(checklist, n, true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto* n1 = PopupMenu1->addAction(CastTexts::AffusionSelectAll);
    n1->setObjectName(QStringLiteral("N1"));
    connect(n1, &QAction::triggered, this, &TaffusionFrm::N1Click);
    auto* n2 = PopupMenu1->addAction(CastTexts::AffusionClearAll);
    n2->setObjectName(QStringLiteral("N2"));
    connect(n2, &QAction::triggered, this, &TaffusionFrm::N2Click);
    checklist->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(checklist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(checklist->viewport()->mapToGlobal(at)); });

    const auto combo = [this](const char* name, const QStringList& items, int chosen) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->setCurrentIndex(chosen);
        return c;
    };
    CB_Min = combo("CB_Min", InjectMinItems, 0);
    // The upper bound starts at InjectMaxDefaultIndex, while the lower bound starts at its first
    // item.
    CB_Max = combo("CB_Max", InjectMaxItems, InjectMaxDefaultIndex);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(CastTexts::AffusionRowLead, this));
    row->addWidget(CB_Min);
    row->addWidget(new QLabel(CastTexts::AffusionRowArrow, this));
    row->addWidget(CB_Max);
    row->addWidget(new QLabel(CastTexts::AffusionRowTail, this));
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(checklist);
    layout->addLayout(row);
    resize(340, sizeHint().height());
}

void TaffusionFrm::N1Click()
{
    setAllChecked(checklist, true);
}

void TaffusionFrm::N2Click()
{
    setAllChecked(checklist, false);
}

void TaffusionFrm::closeEvent(QCloseEvent* event)
{
    // closeEvent can run more than once; the flag keeps the choice from being emitted twice.
    if (!Closed) {
        Closed = true;
        InjectionChoice choice;
        choice.ticked = checkedNumbers(checklist);
        // The bounds are read as numbers from the selectors' texts.
        choice.min = CB_Min->currentText().toInt();
        choice.max = CB_Max->currentText().toInt();
        emit chosen(choice);
    }
    event->accept();
}
