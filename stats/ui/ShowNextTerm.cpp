/*
 * Shows a report as read-only, unwrapped text in a tool window: setReport replaces the title and
 * text, reportText reads it back, and the first show centres the window on its owner's top-level
 * window.
 */
#include "stats/ui/ShowNextTerm.h"

#include "platform/VclColor.h"
#include "platform/ui/OwnedWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>

TshowNextTermFrm::TshowNextTermFrm(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("showNextTermFrm"));
    Me_1 = new QPlainTextEdit(this);
    Me_1->setObjectName(QStringLiteral("Me_1"));
    Me_1->setReadOnly(true);
    Me_1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = Me_1->palette();
    palette.setColor(QPalette::Base, VclColor::toQColor(0x00FFFBF0));
    Me_1->setPalette(palette);
    // A small font and close tab stops, so that the three entries of a line fit the window's width.
    QFont small = Me_1->font();
    small.setPixelSize(11);
    Me_1->setFont(small);
    Me_1->setTabStopDistance(24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Me_1);
    resize(555, 502);
}

void TshowNextTermFrm::setReport(const QString& caption, const QString& text)
{
    setWindowTitle(caption);
    Me_1->clear();
    Me_1->setPlainText(text);
}

QString TshowNextTermFrm::reportText() const
{
    return Me_1->toPlainText();
}

void TshowNextTermFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window; later shows keep wherever the user moved it.
    if (std::exchange(m_placed, true))
        return;
    // Without an owner the window stays where it was placed.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
}
