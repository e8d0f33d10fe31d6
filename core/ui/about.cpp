/*
 * Builds the about dialog: a painted picture beside the name, version and support contact lines,
 * plus the click handlers. The version label and LB_QQ open their pages through openWebPage with
 * the launcher and dialog service. The mail label hands the full support URL straight to the
 * launcher. The OK button closes the box, and because the box deletes itself on close, that also
 * frees it.
 */
#include "core/ui/about.h"

#include "core/Constants.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/main.h"
#include "platform/Launcher.h"
#include "platform/ui/OwnedWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace {

// The box's picture: a red and a blue ball.
QPixmap aboutPicture()
{
    // A transparent 72 × 72 pixmap, so only the balls show. The blue ball is drawn second and
    // overlaps the red one's lower right.
    QPixmap pixmap(72, 72);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto ball = [&painter](const QRectF& rect, const QColor& color) {
        // The gradient centre is moved up and left by a fifth of the ball's size to make a
        // highlight. For the red ball, centre (24, 24) less (8.8, 8.8) gives (15.2, 15.2), with a
        // radius of 44 / 1.6 = 27.5.
        QRadialGradient gradient(rect.center() - QPointF(rect.width() / 5, rect.height() / 5), rect.width() / 1.6);
        gradient.setColorAt(0, color.lighter(170));
        gradient.setColorAt(1, color);
        painter.setBrush(gradient);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect);
    };
    ball(QRectF(2, 2, 44, 44), QColor(210, 30, 30));
    ball(QRectF(30, 30, 40, 40), QColor(30, 70, 200));
    return pixmap;
}

ClickLabel* linkLabel(const QString& text, QWidget* parent)
{
    auto* label = new ClickLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    // A blue WindowText in the label's own palette, together with the pointing cursor, makes the
    // label look like a link.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(p);
    return label;
}

} // namespace

TaboutFrm::TaboutFrm(QWidget* mainWindow, Launcher& launcher, DialogService& dialogs)
    : QDialog(mainWindow), m_launcher(launcher), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("aboutFrm"));
    // A tool window with only a title and a close button, so it has no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setOwnerWindow(this, mainWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window is blocked while the box is open, the box itself stays usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("关于《Tavrin》"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(aboutPicture());

    LB_Name = new QLabel(QStringLiteral("软件名称：《Tavrin》"), this);
    LB_Name->setObjectName(QStringLiteral("LB_Name"));
    LB_Ver = new ClickLabel(QStringLiteral("软件版本：") + TMainFrm::GetVersionText(), this);
    LB_Ver->setObjectName(QStringLiteral("LB_Ver"));
    LB_Ver->setToolTip(QStringLiteral("点击查看软件更新历史"));
    LB_Ver->setCursor(Qt::PointingHandCursor);
    LB_Support = new QLabel(QStringLiteral("技术支持："), this);
    LB_Support->setObjectName(QStringLiteral("LB_Support"));
    // Drops as many leading characters as "mailto:" has, so the label shows the bare address.
    // LB_MailClick still opens the full SupportMail URL.
    LB_Mail = linkLabel(Tavrin::SupportMail.mid(QStringLiteral("mailto:").size()), this);
    LB_Mail->setObjectName(QStringLiteral("LB_Mail"));
    LB_Mail->setToolTip(QStringLiteral("通过E-mail联系作者寻求技术支持！"));
    LB_QQ = linkLabel(QStringLiteral("在线联系"), this);
    LB_QQ->setObjectName(QStringLiteral("LB_QQ"));
    LB_QQ->setToolTip(Tavrin::MessengerPage);
    Btn_OK = new QPushButton(QStringLiteral("确定"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // The default button, so Enter in the box closes it.
    Btn_OK->setDefault(true);

    auto* texts = new QGridLayout;
    // Name and version span both columns. The support caption sits top-aligned in column 0, with
    // the two contact labels stacked beside it in column 1.
    texts->addWidget(LB_Name, 0, 0, 1, 2);
    texts->addWidget(LB_Ver, 1, 0, 1, 2);
    texts->addWidget(LB_Support, 2, 0, Qt::AlignTop);
    auto* contacts = new QVBoxLayout;
    contacts->addWidget(LB_Mail);
    contacts->addWidget(LB_QQ);
    texts->addLayout(contacts, 2, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    // Stretch factor 1 gives the text grid the width left over after the picture and spacing.
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Btn_OK, &QPushButton::clicked, this, &TaboutFrm::Btn_OKClick);
    connect(LB_Ver, &ClickLabel::clicked, this, &TaboutFrm::LB_VerClick);
    connect(LB_Mail, &ClickLabel::clicked, this, &TaboutFrm::LB_MailClick);
    connect(LB_QQ, &ClickLabel::clicked, this, &TaboutFrm::LB_QQClick);
}

void TaboutFrm::Btn_OKClick()
{
    close();
}

void TaboutFrm::LB_VerClick()
{
    openWebPage(m_launcher, m_dialogs, this, Tavrin::ProductName, Tavrin::UpdateHistoryPage);
}

void TaboutFrm::LB_MailClick()
{
    m_launcher.openUrl(Tavrin::SupportMail);
}

void TaboutFrm::LB_QQClick()
{
    openWebPage(m_launcher, m_dialogs, this, Tavrin::ProductName, Tavrin::MessengerPage);
}
