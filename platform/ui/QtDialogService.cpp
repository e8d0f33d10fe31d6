#include "platform/ui/QtDialogService.h"

#include "platform/VclColor.h"
#include "platform/ui/FileDialogLayout.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// In the order the default button is chosen.
// Qt has no plain "All" button: the save-all button carries it, relabelled.
constexpr std::array<std::pair<DialogService::Button, QMessageBox::StandardButton>, 10> ButtonMap{{
    {DialogService::Ok, QMessageBox::Ok},
    {DialogService::Yes, QMessageBox::Yes},
    {DialogService::Abort, QMessageBox::Abort},
    {DialogService::Retry, QMessageBox::Retry},
    {DialogService::No, QMessageBox::No},
    {DialogService::Cancel, QMessageBox::Cancel},
    {DialogService::Ignore, QMessageBox::Ignore},
    {DialogService::All, QMessageBox::SaveAll},
    {DialogService::NoToAll, QMessageBox::NoToAll},
    {DialogService::YesToAll, QMessageBox::YesToAll},
}};

QMessageBox::Icon toQtIcon(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::None:
        return QMessageBox::NoIcon;
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Error:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The words the program's own questions tell the user to press.
QString ownWord(DialogService::Button button)
{
    switch (button) {
    case DialogService::Ok:
        return QStringLiteral("确定");
    case DialogService::Cancel:
        return QStringLiteral("取消");
    case DialogService::Yes:
        return QStringLiteral("是");
    case DialogService::No:
        return QStringLiteral("否");
    case DialogService::All:
        return QStringLiteral("全部");
    case DialogService::NoToAll:
        return QStringLiteral("全部否");
    case DialogService::YesToAll:
        return QStringLiteral("全部是");
    default:
        return QString();
    }
}

// A web address, a folder path that starts at the root and names at least one folder, or a file's path in the
// program folder (ASCII names, at least one folder, the file's name with an extension: "UserSet/Expression.txt"):
// what a user may want to copy out of a box whole. A slash after a letter or a figure ("红/蓝", "1/2") starts no
// path, and figures between slashes make no file's path.
const QRegularExpression& wholeTextPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"((?:\b[A-Za-z][A-Za-z0-9+.\-]*://|(?<![\p{L}\p{N}_.\-/:\\])/(?=[^\s/]+/))\S+)"
        R"(|(?<![A-Za-z0-9_.\-/:\\])[A-Za-z0-9_\-][A-Za-z0-9_.\-]*(?:/[A-Za-z0-9_.\-]+)*/[A-Za-z0-9_.\-]*)"
        R"(\.[A-Za-z][A-Za-z0-9]*(?![A-Za-z0-9_.\-/]))"));
    return pattern;
}

// Word wrap breaks an address or a path after any slash: one that follows other words on its line starts a
// line of its own, where the box is made wide enough to hold it (boxWide).
QString addressesOnOwnLines(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return text;
    QString shown;
    qsizetype done = 0;
    QRegularExpressionMatchIterator found = wholeTextPattern().globalMatch(text);
    while (found.hasNext()) {
        const qsizetype start = found.next().capturedStart();
        qsizetype wordsEnd = start;
        while (wordsEnd > done && (text.at(wordsEnd - 1) == u' ' || text.at(wordsEnd - 1) == u'\t'))
            --wordsEnd;
        if (wordsEnd == 0 || text.at(wordsEnd - 1) == u'\n')
            continue;
        shown += QStringView(text).mid(done, wordsEnd - done);
        shown += u'\n';
        done = start;
    }
    shown += QStringView(text).mid(done);
    return shown;
}

// A width the box's layout cannot go below, laid over the cell of widget.
void addStrut(QGridLayout& grid, QWidget* widget, int width)
{
    const int index = grid.indexOf(widget);
    if (index < 0 || width <= 0)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid.getItemPosition(index, &row, &column, &rows, &columns);
    grid.addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), row, column, rows, columns);
}

// The widest box Qt makes on a screen; a box whose parts need more gets every line broken anywhere.
int widestBox(const QScreen& screen)
{
    const int width = screen.availableGeometry().width();
    return width <= 1024 ? width : std::min(width - 480, 1000);
}

// The box is sized by Qt when it shows; these least widths go into that sizing, so the box stays centred. Its
// text is wide enough for the widest address or path, and the whole box for its caption beside the title bar's
// icon and buttons, which Qt leaves too little room (a short message's caption was cut to its first letter).
// Neither makes the box wider than the widest Qt makes.
void boxWide(QMessageBox& box, const QString& shownText)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const QScreen* screen = box.screen();
    if (!grid || !label || !buttons || !screen)
        return;
    const int most = widestBox(*screen);
    // What the box needs beside its text: the margins, the icon and the gap after it.
    const int besideText = std::max(0, grid->totalMinimumSize().width() - label->minimumSizeHint().width());

    qreal widest = 0;
    // A rich text is shown as its markup says (addressesOnOwnLines leaves it too).
    if (!Qt::mightBeRichText(shownText)) {
        QRegularExpressionMatchIterator found = wholeTextPattern().globalMatch(shownText);
        while (found.hasNext())
            widest = std::max(widest, QFontMetricsF(label->font()).horizontalAdvance(found.next().captured()));
    }
    if (widest > 0) {
        // The label's own room around its text, and a pixel for the rounding of the text's layout.
        const QMargins room = label->contentsMargins();
        const int extra = room.left() + room.right() + 2 * label->margin() + std::max(0, label->indent()) + 1;
        addStrut(*grid, label, std::min(int(std::ceil(widest)) + extra, most - besideText));
    }

    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // The window's icon and its buttons (minimise, maximise, close), each about as wide as the bar is high,
    // and as much again for the gaps between them and the frame.
    const int decoration = 5 * (title.height() + 8);
    const QMargins margins = grid->contentsMargins();
    const int captionWidth = title.horizontalAdvance(box.windowTitle()) + decoration;
    addStrut(*grid, buttons, std::min(captionWidth, most) - margins.left() - margins.right());
}

// The title bar is the window manager's, drawn in a font and with buttons Qt does not know: once the manager has
// framed the box (looked for when the box is exposed or moved, and again while no frame is known),
// the box is widened when the bar is too narrow for the caption, and centred again. The least width goes on the button row, which the box's
// own sizing, run again on every change of its layout, keeps.
class CaptionRoom : public QObject
{
public:
    explicit CaptionRoom(QMessageBox& box) : QObject(&box), m_box(box)
    {
        box.installEventFilter(this);
        m_lookAgain.setSingleShot(true);
        m_lookAgain.setInterval(FrameLookMs);
        connect(&m_lookAgain, &QTimer::timeout, this, [this] { fit(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box has its window by the time it is shown, before it is mapped.
        if (watched == &m_box && event->type() == QEvent::Show) {
            if (QWindow* window = m_box.windowHandle())
                window->installEventFilter(this);
        } else if (!m_fitted && watched == m_box.windowHandle() &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
            // After the window has taken the event in, with its frame as the event left it.
            QTimer::singleShot(0, this, [this] { fit(); });
        }
        return false;
    }

private:
    void fit()
    {
        if (m_fitted || !m_box.isVisible())
            return;
        const QRect frame = m_box.frameGeometry();
        const QRect inner = m_box.geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
        const int needed = captionWindowWidth(m_box.windowTitle(), margins, m_box.font());
        if (needed <= 0) {
            // Not framed yet: the manager may frame the box a while after it is mapped (under load, seconds later),
            // which tells the box no event of its own. Looked at again as long as the box stands, often at first and
            // then twice a second, so that no delay of the manager's leaves the caption cut; a window with no frame
            // at all costs a look now and then.
            if (!m_lookAgain.isActive()) {
                if (++m_looks >= FrameLooks)
                    m_lookAgain.setInterval(LateFrameLookMs);
                m_lookAgain.start();
            }
            return;
        }
        m_fitted = true;
        auto* buttons = m_box.findChild<QDialogButtonBox*>();
        const QLayout* layout = m_box.layout();
        const QScreen* screen = m_box.screen();
        const int width = screen ? std::min(needed, widestBox(*screen)) : needed;
        if (!buttons || !layout || m_box.width() >= width)
            return;
        const QMargins room = layout->contentsMargins();
        buttons->setMinimumWidth(width - room.left() - room.right());
        // The box sizes itself on the layout's request.
        QCoreApplication::sendPostedEvents(&m_box, QEvent::LayoutRequest);
        if (m_box.width() < width)
            m_box.setFixedWidth(width);
        // Centred again as the box was placed, on the window that asked or else on the screen: the box's own
        // position may still be one the window system told before the manager had placed it.
        const QWidget* over = m_box.parentWidget() ? m_box.parentWidget()->window() : nullptr;
        const QRect screenRoom = screen ? screen->availableGeometry() : QRect();
        QRect placed(QPoint(), m_box.size().grownBy(margins));
        placed.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : screenRoom.center());
        if (screenRoom.isValid()) {
            placed.moveRight(std::min(placed.right(), screenRoom.right()));
            placed.moveLeft(std::max(placed.left(), screenRoom.left()));
            placed.moveBottom(std::min(placed.bottom(), screenRoom.bottom()));
            placed.moveTop(std::max(placed.top(), screenRoom.top()));
        }
        m_box.move(placed.topLeft());
    }

    static constexpr int FrameLooks = 100;
    static constexpr int FrameLookMs = 50;
    static constexpr int LateFrameLookMs = 500;
    QMessageBox& m_box;
    bool m_fitted = false;
    int m_looks = 0;
    QTimer m_lookAgain;
};

QString patternsOf(const QString& vclPatterns)
{
    QStringList patterns;
    for (const QString& pattern : vclPatterns.split(u';')) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns.append(trimmed);
    }
    return patterns.join(u' ');
}

} // namespace

int captionWindowWidth(const QString& caption, const QMargins& frame, const QFont& font)
{
    // The bar is what the top of the frame holds above the border its sides show.
    const int bar = frame.top() - std::max(frame.left(), frame.right());
    const int own = QFontInfo(font).pixelSize();
    // A bar's font is a little over half as high as the bar, and may be of another family than the window's: it is
    // measured generously, as high as the bar within one and a half times the window's own font. A frame too thin
    // for the window's font has no bar.
    if (bar < own)
        return 0;
    QFont title = font;
    title.setBold(true);
    title.setPixelSize(std::min(bar, own * 3 / 2));
    // The icon and three buttons, and as much again for their gaps and the caption's margins.
    return QFontMetrics(title).horizontalAdvance(caption) + 6 * bar;
}

QString qtFileFilter(const QString& vclFilter)
{
    if (vclFilter.isEmpty())
        return QString();
    const QStringList parts = vclFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = patternsOf(i + 1 < parts.size() ? parts.at(i + 1) : parts.at(i));
        if (patterns.isEmpty())
            continue;
        // A description that already ends in its own patterns, "文本文件(*.txt)", shows them once.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            const QString shown = description.mid(open + 1, description.size() - open - 2);
            if (open >= 0 && shown.simplified().compare(patterns, Qt::CaseInsensitive) == 0) {
                filters.append(description);
                continue;
            }
        }
        filters.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

DialogService::Button QtDialogService::message(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                                               Buttons buttons, Button closeAnswer)
{
    if (buttons == NoButton)
        buttons = Ok;
    QMessageBox box(dialogParent(parent));
    box.setWindowTitle(caption);
    const QString shownText = addressesOnOwnLines(text);
    box.setText(shownText);
    box.setIcon(toQtIcon(icon));
    // So that an address, a path or a message can be copied; the default button keeps the focus.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    QMessageBox::StandardButtons standard;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    for (const auto& [ours, qt] : ButtonMap) {
        if (!(buttons & ours))
            continue;
        standard |= qt;
        if (defaultButton == QMessageBox::NoButton)
            defaultButton = qt;
    }
    box.setStandardButtons(standard);
    box.setDefaultButton(defaultButton);
    for (const auto& [ours, qt] : ButtonMap) {
        const QString word = ownWord(ours);
        if (QAbstractButton* shown = box.button(qt); shown && !word.isEmpty())
            shown->setText(word);
    }

    const Button closed = closedAnswer(buttons, closeAnswer);
    for (const auto& [ours, qt] : ButtonMap) {
        if (ours == closed)
            box.setEscapeButton(qt);
    }
    boxWide(box, shownText);
    new CaptionRoom(box);

    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [ours, qt] : ButtonMap) {
        if (clicked && clicked == box.button(qt))
            return ours;
    }
    return closed;
}

QString QtDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    QFileDialog dialog(dialogParent(parent), caption, dir, qtFileFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    fitFileDialogColumns(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, int* selectedFilter)
{
    const QStringList filters = qtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QString chosen;
    if (selectedFilter && *selectedFilter >= 0 && *selectedFilter < filters.size())
        chosen = filters.at(*selectedFilter);
    QFileDialog dialog(dialogParent(parent), caption, dir, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        dialog.selectNameFilter(chosen);
    fitFileDialogColumns(dialog);
    const QString name = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    chosen = dialog.selectedNameFilter();
    if (selectedFilter && !name.isEmpty())
        *selectedFilter = std::max(0, int(filters.indexOf(chosen)));
    return name;
}

bool QtDialogService::chooseColor(QWidget* parent, int& color)
{
    const QColor chosen = QColorDialog::getColor(VclColor::toQColor(color), dialogParent(parent));
    if (!chosen.isValid())
        return false;
    color = VclColor::fromQColor(chosen);
    return true;
}
