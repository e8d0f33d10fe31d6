/*
 * Builds and drives a Qt widget for each script control. ScriptWidgetFactory::make gives each
 * control a Peer, which creates a widget of the control's kind and tags it with the control's
 * handle. On each refresh the Peer copies the control's fields onto the widget. Widget signals
 * push user edits, selections and checks back to the control, except while a refresh is running.
 * showModal runs a nested event loop that ends when the form gets a modal result, is hidden or
 * closed, or the peer goes; QtApplicationHost maps application and screen calls to Qt, and
 * InstallScriptWidgets registers both objects globally, replacing any earlier pair.
 */
#include "expr/ui/ScriptWidgets.h"

#include "expr/ui/GraphicClasses.h"
#include "expr/value/ObjectHandles.h"
#include "platform/Gbk.h"
#include "platform/VclColor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace expr::ui {

namespace {

// Name of the dynamic property that holds a control's handle on its widget; ControlOfWidget reads
// it back while walking up the parents.
constexpr const char* ControlProperty = "tavrinControl";

// Script strings are byte strings in the Gbk codec; wide decodes them into Qt text and narrow
// encodes Qt text back.
QString wide(const std::string& bytes)
{
    return Gbk::decode(QByteArray::fromStdString(bytes));
}

std::string narrow(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

using Kind = ControlObject::Kind;

// The painting objects of a control made so far (none: it has none yet, or there is no painting layer).
const ComponentGraphics* graphicsOf(const ControlObject& control)
{
    return dynamic_cast<const ComponentGraphics*>(control.graphics());
}

// Shapes, images and forms paint themselves: a shape its figure with its brush and pen, an image its picture's
// graphic at the top left, a form its background image over its colour.
class PaintedWidget : public QWidget
{
public:
    // Keeps only a reference to the control, so the control must stay valid for as long as this
    // widget can paint.
    explicit PaintedWidget(const ControlObject& control, QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : QWidget(parent, flags), m_control(control)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Looked up at each paint, so a pen, brush or picture changed since the last paint is used
        // without the peer rebuilding anything.
        const ComponentGraphics* parts = graphicsOf(m_control);
        QPainter painter(this);
        if (m_control.kind() == Kind::Shape)
            paintShape(painter, parts);
        else if (m_control.kind() == Kind::Image && parts && parts->picture() && parts->picture()->graphic())
            painter.drawImage(QPoint(0, 0), parts->picture()->graphic()->picture());
        else if (m_control.kind() == Kind::Form && parts && parts->background())
            painter.drawImage(QPoint(0, 0), parts->background()->image());
    }

private:
    void paintShape(QPainter& painter, const ComponentGraphics* parts)
    {
        // Without a pen object the outline is black and one pixel wide; without a brush the fill
        // is white.
        const QPen pen = parts && parts->pen() ? parts->pen()->qpen() : QPen(Qt::black, 1);
        painter.setPen(pen);
        painter.setBrush(parts && parts->brush() ? parts->brush()->qbrush() : QBrush(Qt::white));
        // The outline lies inside the control: a pen of width w covers the outer w pixels.
        const qreal w = pen.style() == Qt::NoPen ? 0 : std::max(1, pen.width());
        // Example: a pen of width 3 insets each side by 1.5, so a 100x50 widget draws a 97x47
        // rectangle at (1.5, 1.5), whose stroke ends exactly at the edges; with no pen there is no
        // inset.
        QRectF r = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        // Rectangle, square, round rectangle, round square, ellipse, circle.
        const int shape = m_control.shape;
        // Square, round square and circle use the largest centred square; from 97x47 the side is
        // 47 and x moves right by (97 - 47) / 2 = 25.
        if (shape == 1 || shape == 3 || shape == 5) {
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        }
        if (shape == 4 || shape == 5) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(r);
        } else if (shape == 2 || shape == 3) {
            painter.setRenderHint(QPainter::Antialiasing);
            // Corner radii are a quarter of width and height, so 100x40 gives 25x10; shape 0 and
            // any number outside 1 to 5 fall to the plain rectangle.
            painter.drawRoundedRect(r, r.width() / 4.0, r.height() / 4.0);
        } else {
            painter.drawRect(r);
        }
    }

    const ControlObject& m_control;
};

// One peer per control: it owns the control's widget, deletes that widget when the peer itself is
// destroyed, and keeps the two in step in both directions.
class Peer : public QObject, public ControlPeer
{
public:
    // The handle is kept so that deferred deletions can tell whether the object found at this
    // control's address is still the same control.
    explicit Peer(ControlObject& control) : m_control(control), m_handle(control.handle())
    {
        m_widget = makeWidget();
        m_widget->setProperty(ControlProperty, QVariant::fromValue<uint>(m_handle));
        m_widget->installEventFilter(this);
        // Qt destroying the widget (with a window the host closes) takes the control with it: its handle goes
        // stale instead of pointing at a control without a widget.
        connect(m_widget, &QObject::destroyed, this, [this] {
            // The destructor sets m_leaving before it deletes the widget, so a peer tearing down
            // its own widget never schedules deletion of its control.
            if (m_leaving)
                return;
            const uint32_t handle = m_handle;
            ControlObject* control = &m_control;
            // Deletion waits for the event loop, and happens only if the address still names a
            // live object with the same handle and the component is not marked kept.
            QTimer::singleShot(0, [handle, control] {
                auto* live = LiveObject(control);
                if (live && live->handle() == handle && !static_cast<ComponentObject*>(control)->kept)
                    delete control;
            });
        });
    }

    // The flag is cleared first, so a showModal still waiting on this peer sees it after its loop
    // returns and leaves the freed peer alone.
    ~Peer() override
    {
        *m_alive = false;
        m_leaving = true;
        if (m_loop)
            m_loop->quit();
        if (m_widget) {
            // The filter comes off before deletion so that eventFilter never sees the widget
            // again.
            m_widget->removeEventFilter(this);
            delete m_widget.data();
        }
    }

    QWidget* widget() const { return m_widget; }

    // m_applying stays set for the whole of apply, so signals the widget emits while its text,
    // index or check state are set in code are not reported back as user input; a running modal
    // loop then ends if code set a result or hid the form.
    void refresh() override
    {
        if (!m_widget)
            return;
        m_applying = true;
        apply();
        m_applying = false;
        if (m_loop && (m_control.modalResult != 0 || !m_control.visible))
            m_loop->quit();
    }

    // A control with no parent, or whose parent has no widget, becomes top-level: a window for a
    // form, otherwise a parentless plain widget. Qt hides a widget whose parent changes, and
    // apply's visibility check on the next refresh shows it again.
    void reparent() override
    {
        if (!m_widget)
            return;
        ControlObject* parent = m_control.parentControl();
        QWidget* parentWidget = parent ? WidgetOf(*parent) : nullptr;
        if (parentWidget)
            m_widget->setParent(parentWidget, Qt::Widget);
        else
            m_widget->setParent(nullptr, m_control.kind() == Kind::Form ? Qt::Window : Qt::Widget);
    }

    void raise(bool toFront) override
    {
        if (m_widget)
            toFront ? m_widget->raise() : m_widget->lower();
    }

    bool hasFocus() const override
    {
        if (!m_widget)
            return false;
        // A form counts as focused when its window is the active one; any other control counts
        // only when it holds keyboard focus.
        return m_control.kind() == Kind::Form ? m_widget->isActiveWindow() : m_widget->hasFocus();
    }

    void setFocus() override
    {
        if (!m_widget)
            return;
        // A window is activated first so that the focus it is given lands in the active window.
        if (m_widget->isWindow())
            m_widget->activateWindow();
        m_widget->setFocus();
    }

    void repaint() override
    {
        if (m_widget)
            m_widget->update();
    }

    // Returns the form's modal result, or 2 when there is no widget, when the peer went while the
    // loop ran, or when the window closed with no result set.
    int32_t showModal() override
    {
        if (!m_widget)
            return 2;
        m_widget->setWindowModality(Qt::ApplicationModal);
        m_control.visible = true;
        m_control.changed();
        QEventLoop loop;
        m_loop = &loop;
        // The control (and this peer) may go while the loop runs: then nothing of them is touched again.
        const std::shared_ptr<bool> alive = m_alive;
        // The loop starts only if notifying the change did not already set a result or hide the
        // form; refresh, eventFilter or the destructor end it later.
        if (m_control.modalResult == 0 && m_control.visible)
            loop.exec();
        // alive is a copy of the shared flag, so it can still be read after the peer is destroyed.
        if (!*alive)
            return 2;
        m_loop = nullptr;
        m_widget->setWindowModality(Qt::NonModal);
        // A window closed without a result was cancelled.
        if (m_control.modalResult == 0)
            m_control.modalResult = 2;
        m_control.visible = false;
        m_control.changed();
        return m_control.modalResult;
    }

    // The control is deleted from a zero-delay timer, so the caller can keep using it until
    // control returns to the event loop. The handle check skips deletion if the control is already
    // gone or its memory holds another object.
    void releaseLater() override
    {
        const uint32_t handle = m_handle;
        ControlObject* control = &m_control;
        QTimer::singleShot(0, [handle, control] {
            auto* live = LiveObject(control);
            if (live && live->handle() == handle)
                delete control;
        });
    }

protected:
    // Closing a form marks it hidden. Inside a modal loop with no result it also records 2 and
    // ends the loop. Returning false lets the close go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Close && m_control.kind() == Kind::Form) {
            m_control.visible = false;
            if (m_loop && m_control.modalResult == 0)
                m_control.modalResult = 2;
            if (m_loop)
                m_loop->quit();
        }
        return false;
    }

private:
    // Every handler uses this peer as its context object, so its connections end when the peer is
    // destroyed; only forms are created as windows.
    QWidget* makeWidget()
    {
        switch (m_control.kind()) {
        case Kind::Form:
            return new PaintedWidget(m_control, nullptr, Qt::Window);
        case Kind::Label:
            return new QLabel;
        case Kind::Edit:
        case Kind::MaskEdit: {
            auto* edit = new QLineEdit;
            connect(edit, &QLineEdit::textEdited, this, [this](const QString& t) {
                if (!m_applying)
                    m_control.userEditedText(narrow(t));
            });
            return edit;
        }
        case Kind::Memo:
        case Kind::RichEdit: {
            auto* memo = new QPlainTextEdit;
            // setPlainText also emits textChanged, so the m_applying check is what keeps apply's
            // own updates out of userEditedText.
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
                if (!m_applying)
                    m_control.userEditedText(narrow(memo->toPlainText()));
            });
            return memo;
        }
        case Kind::ComboBox: {
            auto* box = new QComboBox;
            // The box is editable, so a picked item and typed text both reach the control: the
            // first as a selection, the second as text.
            box->setEditable(true);
            connect(box, &QComboBox::currentIndexChanged, this, [this](int i) {
                if (!m_applying)
                    m_control.userSelected(i);
            });
            connect(box, &QComboBox::editTextChanged, this, [this](const QString& t) {
                if (!m_applying)
                    m_control.userEditedText(narrow(t));
            });
            return box;
        }
        case Kind::ListBox: {
            auto* list = new QListWidget;
            connect(list, &QListWidget::currentRowChanged, this, [this](int i) {
                if (!m_applying)
                    m_control.userSelected(i);
            });
            return list;
        }
        case Kind::Button: {
            auto* button = new QPushButton;
            // A button with a modal result ends its window's modal loop with that result.
            connect(button, &QPushButton::clicked, this, [this] {
                // Only buttons with a nonzero modal result act. The nearest enclosing form takes
                // the result, and refresh checks that result to end showModal's loop.
                if (m_control.modalResult == 0)
                    return;
                ControlObject* form = m_control.parentControl();
                while (form && form->kind() != Kind::Form)
                    form = form->parentControl();
                if (form) {
                    form->modalResult = m_control.modalResult;
                    form->changed();
                }
            });
            return button;
        }
        case Kind::CheckBox:
        case Kind::RadioButton: {
            QAbstractButton* box = m_control.kind() == Kind::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox)
                                                                      : new QRadioButton;
            connect(box, &QAbstractButton::toggled, this, [this](bool on) {
                if (!m_applying)
                    m_control.userChecked(on);
            });
            return box;
        }
        case Kind::RadioGroup: {
            // A radio group is a group box with a vertical layout; m_buttons is owned by the box
            // and holds one radio per item, with the item index as id, and only the button turning
            // on is reported.
            auto* group = new QGroupBox;
            new QVBoxLayout(group);
            m_buttons = new QButtonGroup(group);
            connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
                if (!m_applying && on)
                    m_control.userSelected(id);
            });
            return group;
        }
        case Kind::GroupBox:
            return new QGroupBox;
        case Kind::Panel: {
            auto* frame = new QFrame;
            frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
            return frame;
        }
        case Kind::Bevel: {
            auto* frame = new QFrame;
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            return frame;
        }
        case Kind::Shape:
        case Kind::Image:
            return new PaintedWidget(m_control);
        default:
            return new QWidget;
        }
    }

    // Rebuilds the items only when their texts differ from the widget's, so an unchanged refresh
    // keeps the widget's own state, and then applies itemIndex; for a combo or list, -1 clears the
    // selection.
    void applyItems()
    {
        const StringListObject* items = m_control.strings();
        QStringList texts;
        for (int32_t i = 0; items && i < items->count(); ++i)
            texts << wide(items->get(i));
        if (auto* box = qobject_cast<QComboBox*>(m_widget)) {
            QStringList have;
            for (int i = 0; i < box->count(); ++i)
                have << box->itemText(i);
            if (have != texts) {
                box->clear();
                box->addItems(texts);
            }
            box->setCurrentIndex(m_control.itemIndex);
            // The edit text is set after the index, so the control's text wins over the text of
            // the selected item.
            box->setEditText(wide(m_control.text));
        } else if (auto* list = qobject_cast<QListWidget*>(m_widget)) {
            QStringList have;
            for (int i = 0; i < list->count(); ++i)
                have << list->item(i)->text();
            if (have != texts) {
                list->clear();
                list->addItems(texts);
            }
            list->setCurrentRow(m_control.itemIndex);
        } else if (m_buttons) {
            const auto buttons = m_buttons->buttons();
            QStringList have;
            for (QAbstractButton* b : buttons)
                have << b->text();
            if (have != texts) {
                // Qt removes a deleted button from its group and its layout, so only the new
                // radios remain.
                for (QAbstractButton* b : buttons)
                    delete b;
                for (int i = 0; i < texts.size(); ++i) {
                    auto* radio = new QRadioButton(texts[i], m_widget);
                    radio->setObjectName(QStringLiteral("item%1").arg(i));
                    m_widget->layout()->addWidget(radio);
                    m_buttons->addButton(radio, i);
                }
            }
            if (QAbstractButton* b = m_buttons->button(m_control.itemIndex))
                b->setChecked(true);
            else if (QAbstractButton* c = m_buttons->checkedButton()) {
                m_buttons->setExclusive(false);
                c->setChecked(false);
                m_buttons->setExclusive(true);
            }
        }
    }

    void apply()
    {
        QWidget* w = m_widget;
        const ControlObject& c = m_control;
        w->setObjectName(wide(c.componentName()));
        // A window is kept at least 1x1; for example a form of width 0 gets width 1, while child
        // widgets take the size as given.
        if (w->isWindow())
            w->setGeometry(c.left, c.top, std::max(1, c.width), std::max(1, c.height));
        else
            w->setGeometry(c.left, c.top, c.width, c.height);
        w->setEnabled(c.enabled);
        w->setToolTip(c.showHint ? wide(c.hint) : QString());
        // Cursor 0 leaves the widget to inherit its parent's cursor.
        if (c.cursor != 0)
            w->setCursor(CursorShapeOf(c.cursor));
        else
            w->unsetCursor();
        const QString text = wide(c.currentText());
        switch (c.kind()) {
        case Kind::Form:
            w->setWindowTitle(text);
            break;
        case Kind::Label:
            static_cast<QLabel*>(w)->setText(text);
            break;
        case Kind::Edit:
        case Kind::MaskEdit: {
            auto* edit = static_cast<QLineEdit*>(w);
            // The text is compared before it is set, so a refresh that changes nothing keeps the
            // caret and the undo history.
            if (edit->text() != text)
                edit->setText(text);
            edit->setReadOnly(c.readOnly);
            // A maxLength of zero or less means no script limit, and 32767, the QLineEdit default,
            // is used.
            edit->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
            break;
        }
        case Kind::Memo:
        case Kind::RichEdit: {
            auto* memo = static_cast<QPlainTextEdit*>(w);
            // The lines without the last line break, as a memo shows them.
            QString shown = text;
            // For example "a\r\nb\r\n" is shown as "a\nb".
            if (shown.endsWith(QLatin1String("\r\n")))
                shown.chop(2);
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (memo->toPlainText() != shown)
                memo->setPlainText(shown);
            memo->setReadOnly(c.readOnly);
            break;
        }
        case Kind::Button:
            static_cast<QPushButton*>(w)->setText(text);
            break;
        case Kind::CheckBox:
        case Kind::RadioButton:
            static_cast<QAbstractButton*>(w)->setText(text);
            static_cast<QAbstractButton*>(w)->setChecked(c.checked);
            break;
        case Kind::GroupBox:
        case Kind::RadioGroup:
            static_cast<QGroupBox*>(w)->setTitle(text);
            break;
        default:
            break;
        }
        if (c.kind() == Kind::ComboBox || c.kind() == Kind::ListBox || c.kind() == Kind::RadioGroup)
            applyItems();
        // Only forms and panels take the control's colour, as a filled window background.
        if (c.kind() == Kind::Form || c.kind() == Kind::Panel) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, VclColor::toQColor(c.color));
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
        applyFont();
        // A form's background image follows the window's size.
        if (auto* parts = const_cast<ComponentGraphics*>(graphicsOf(c)); parts && parts->background()) {
            try {
                parts->fitBackground(c.width, c.height, c.color);
            } catch (...) {
                // A window too large for an image keeps the background it had.
            }
        }
        // Shown only when its parent is (a control without a parent has no window to be in).
        const bool shown = c.visible && (c.kind() == Kind::Form || c.parentControl());
        // Hiding always applies, but showing applies only to child widgets and forms, so a
        // non-form control still sitting as a parentless widget never appears as a window of its
        // own.
        if (w->isVisible() != shown && (!shown || !w->isWindow() || c.kind() == Kind::Form))
            w->setVisible(shown);
        w->update();
    }

    // A font the script has touched; children without their own take it from their parent, as Qt passes
    // fonts down.
    void applyFont()
    {
        // Without a font object the widget keeps what Qt passes down from its parent. With one,
        // the font colour goes to every text role used by labels, edits and buttons.
        const ComponentGraphics* parts = graphicsOf(m_control);
        if (!parts || !parts->font())
            return;
        const FontObject& font = *parts->font();
        m_widget->setFont(font.qfont());
        QPalette palette = m_widget->palette();
        const QColor colour = VclColor::toQColor(font.color);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, colour);
        m_widget->setPalette(palette);
    }

    // m_widget is a QPointer, so it reads as null once Qt destroys the widget, which is why every
    // method checks it first.
    ControlObject& m_control;
    uint32_t m_handle;
    QPointer<QWidget> m_widget;
    // Set only for radio groups; applyItems uses it to tell a radio group from the other item
    // controls.
    QButtonGroup* m_buttons = nullptr;
    // Points at showModal's stack loop only while that loop runs, and is null otherwise.
    QEventLoop* m_loop = nullptr;
    bool m_applying = false;
    bool m_leaving = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

QWidget* WidgetOf(const ControlObject& control)
{
    // A peer made by another factory, or no peer at all, gives no widget.
    auto* peer = dynamic_cast<Peer*>(control.peer());
    return peer ? peer->widget() : nullptr;
}

ControlObject* ControlOfWidget(const QWidget* widget)
{
    // Walks up to the first widget carrying the handle property, so a radio item inside a group
    // resolves to the group's control. The handle is then looked up in the handle table, and a
    // stale handle gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant handle = w->property(ControlProperty);
        if (!handle.isValid())
            continue;
        auto* object = ObjectHandles::instance().find(handle.toUInt(), ObjectHandles::Kind::Object);
        return dynamic_cast<ControlObject*>(LiveObject(object));
    }
    return nullptr;
}

Qt::CursorShape CursorShapeOf(int32_t cursor)
{
    // Maps negative cursor codes to Qt shapes, with some pairs sharing one: -13 and -18, -17 and
    // -19, -5 and -22. Zero, positive and unlisted codes give the arrow.
    switch (cursor) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -16:
        return Qt::DragCopyCursor;
    case -17:
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -5:
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

std::unique_ptr<ControlPeer> ScriptWidgetFactory::make(ControlObject& control)
{
    return std::make_unique<Peer>(control);
}

void QtApplicationHost::terminate()
{
    // With a main window the host closes it through its usual close handling; without one, it
    // quits the event loop directly.
    if (m_mainWindow)
        m_mainWindow->close();
    else
        QCoreApplication::quit();
}

void QtApplicationHost::processMessages()
{
    QCoreApplication::processEvents();
}

QStringList QtApplicationHost::fontFamilies() const
{
    return QFontDatabase::families();
}

void QtApplicationHost::setCursorShape(int32_t cursor)
{
    // Qt stacks override cursors, so the last one is popped before a new one is pushed, keeping at
    // most one on the stack; cursor 0 only pops.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
    m_cursorSet = cursor != 0;
    if (m_cursorSet)
        QApplication::setOverrideCursor(QCursor(CursorShapeOf(cursor)));
}

ApplicationHost::Screen QtApplicationHost::screen() const
{
    Screen s;
    // Width and height come from the primary screen, while the desktop fields come from the
    // virtual desktop spanning all screens; with no screen, Screen keeps its defaults.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        s.width = screen->geometry().width();
        s.height = screen->geometry().height();
        const QRect desktop = screen->virtualGeometry();
        s.left = desktop.left();
        s.top = desktop.top();
        s.desktopWidth = desktop.width();
        s.desktopHeight = desktop.height();
        s.pixelsPerInch = int32_t(screen->logicalDotsPerInch());
    }
    return s;
}

bool QtApplicationHost::active() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void QtApplicationHost::minimize()
{
    if (m_mainWindow)
        m_mainWindow->showMinimized();
}

void QtApplicationHost::restore()
{
    if (m_mainWindow)
        m_mainWindow->showNormal();
}

void QtApplicationHost::bringToFront()
{
    if (m_mainWindow) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

ControlObject* QtApplicationHost::activeControl() const
{
    // With no focus widget, ControlOfWidget gets null and returns null.
    return ControlOfWidget(QApplication::focusWidget());
}

namespace {
ScriptWidgetFactory* g_factory = nullptr;
QtApplicationHost* g_host = nullptr;
} // namespace

void InstallScriptWidgets(QWidget* mainWindow)
{
    // Installing again first removes the previous factory and host.
    UninstallScriptWidgets();
    g_factory = new ScriptWidgetFactory;
    g_host = new QtApplicationHost(mainWindow);
    SetControlPeerFactory(g_factory);
    SetApplicationHost(g_host);
}

void UninstallScriptWidgets()
{
    // Both are unregistered before they are deleted, so the global setters never hand out deleted
    // objects.
    SetControlPeerFactory(nullptr);
    SetApplicationHost(nullptr);
    delete g_factory;
    delete g_host;
    g_factory = nullptr;
    g_host = nullptr;
}

} // namespace expr::ui
