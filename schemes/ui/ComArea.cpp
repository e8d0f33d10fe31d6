/*
 * A dialog for editing the host's area schemes, which edits that list in place; entry 0 of the
 * list is never shown, so scheme indexes start at 1 and 0 means "none". Choosing a name in the
 * combo box fills up to ZoneRows rows of zone name, numbers and picker button. Typing a name only
 * enables or disables 使用 and 删除. Save, delete and use write the file, and a failed save or delete
 * puts the list back as it was. m_loading keeps the text-change handler quiet while the code fills
 * the box itself. m_wrote and m_toldProblem let done() write the file once more without repeating
 * an error already shown.
 */
#include "schemes/ui/ComArea.h"

#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/FieldLimits.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/areaZones.h"
#include "schemes/schemeFiles.h"
#include "schemes/schemeTexts.h"
#include "schemes/ui/NosSelect.h"
#include "schemes/ui/SchemeHost.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

using namespace SchemeTexts;

namespace {
// Layout in pixels: row i's top is RowStep * (i + 1) + RowTop, so the first zone row sits at 64
// and the second at 89, below the titles at 40.
constexpr int WindowWidth = 420;
constexpr int RowTop = 39;
constexpr int RowStep = 25;

// Returns a reference, not a copy: every change made through it edits the host's list directly.
// That is why the save and delete handlers take a snapshot first.
AreaSchemeList& areaSchemes(SchemeHost& host)
{
    return host.state().schemesForLoading().AreaSchemes;
}
} // namespace

TComAreaFrm::TComAreaFrm(SchemeHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("ComAreaFrm"));
    setWindowTitle(AreaCaption);
    auto* schemeLabel = new QLabel(QStringLiteral("区间方案"), this);
    schemeLabel->setGeometry(20, 12, 60, 20);
    CB_AreaScheme = new QComboBox(this);
    CB_AreaScheme->setObjectName(QStringLiteral("CB_AreaScheme"));
    // A choice made in the list loads that scheme's rows. Text typed into the box only goes
    // through the currentTextChanged handler below, which just updates the buttons.
    watchSchemeChoice(CB_AreaScheme, this, [this] { CB_AreaSchemeChosen(); });
    CB_AreaScheme->setInsertPolicy(QComboBox::NoInsert);
    CB_AreaScheme->setToolTip(QStringLiteral("区间方案名称最长为20个字符，即10个中文"));
    CB_AreaScheme->setGeometry(80, 10, 160, 22);
    auto* countLabel = new QLabel(QStringLiteral("区数"), this);
    countLabel->setGeometry(250, 12, 30, 20);
    CB_1 = new QComboBox(this);
    CB_1->setObjectName(QStringLiteral("CB_1"));
    // The items are "1".."ZoneRows", so item index + 1 is the zone count; zoneCount() depends on
    // this order.
    for (int n = 1; n <= ZoneRows; ++n)
        CB_1->addItem(QString::number(n));
    CB_1->setGeometry(282, 10, 50, 22);
    auto* nameTitle = new QLabel(QStringLiteral("区间名"), this);
    nameTitle->setGeometry(20, 40, 60, 18);
    auto* numberTitle = new QLabel(QStringLiteral("区间包含的号码"), this);
    numberTitle->setGeometry(90, 40, 200, 18);
    for (int i = 0; i < ZoneRows; ++i) {
        const int top = RowStep * (i + 1) + RowTop;
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("ZoneNameEdit%1").arg(i + 1));
        name->setGeometry(20, top, 60, 21);
        name->setToolTip(QStringLiteral("单区间的名字最好控制在五个汉字或10个英文字母以内"));
        auto* numbers = new QLineEdit(this);
        numbers->setObjectName(QStringLiteral("ZoneNumberEdit%1").arg(i + 1));
        numbers->setGeometry(90, top, 280, 21);
        numbers->setToolTip(QStringLiteral("号码间可以使用任意非数字的间隔"));
        auto* pick = new QToolButton(this);
        pick->setObjectName(QStringLiteral("ZonePickButton%1").arg(i + 1));
        pick->setText(QStringLiteral("..."));
        pick->setGeometry(375, top, 24, 21);
        pick->setToolTip(QStringLiteral("用鼠标点击方式选择号码"));
        // The button's own row is also captured in the lambda, so PickZoneNumbers gets its row
        // directly.
        pick->setProperty("Tag", i);
        connect(pick, &QToolButton::clicked, this, [this, i] { PickZoneNumbers(i); });
        ZoneNameEdits[size_t(i)] = name;
        ZoneNumberEdits[size_t(i)] = numbers;
        ZonePickButtons[size_t(i)] = pick;
        // Every row starts hidden; ShowZoneRows or showScheme decides which ones appear.
        name->hide();
        numbers->hide();
        pick->hide();
    }
    Btn_Save = new QPushButton(QStringLiteral("保存"), this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    Btn_OK = new QPushButton(QStringLiteral("使用"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Delete = new QPushButton(QStringLiteral("删除"), this);
    Btn_Delete->setObjectName(QStringLiteral("Btn_Delete"));
    StatB_1 = new PanelStatusBar(this, 1);
    StatB_1->setObjectName(QStringLiteral("StatB_1"));
    StatB_1->setSizeGripEnabled(false);

    // Names are texts of one line; a zone's numbers a list of reds the manager writes with blanks.
    const TypedText::Rule nameRule = FieldLimits::name();
    const TypedText::Rule numbersRule = FieldLimits::redList();
    // Any note from the entry guards goes to the status bar rather than to a message box.
    const auto status = [this](const QString& note) { setStatus(note); };
    TextEntryGuard::guard(CB_AreaScheme, SchemeTexts::AreaNameField, nameRule, m_host.dialogs(), status);
    for (int i = 0; i < ZoneRows; ++i) {
        TextEntryGuard::guard(ZoneNameEdits[size_t(i)], SchemeTexts::ZoneNameField.arg(i + 1), nameRule,
                              m_host.dialogs(), status);
        TextEntryGuard::guard(ZoneNumberEdits[size_t(i)], SchemeTexts::ZoneNumbersField.arg(i + 1), numbersRule,
                              m_host.dialogs(), status);
    }

    connect(CB_AreaScheme, &QComboBox::currentTextChanged, this, [this] {
        if (!m_loading)
            CB_AreaSchemeChange();
    });
    connect(CB_1, &QComboBox::activated, this, &TComAreaFrm::CB_1Change);
    connect(Btn_Save, &QPushButton::clicked, this, &TComAreaFrm::Btn_SaveClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TComAreaFrm::Btn_OKClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TComAreaFrm::Btn_DeleteClick);
    LoadSchemeList();
}

// While 区数 is blank, currentIndex is -1, so this gives 0, which Btn_SaveClick refuses.
int TComAreaFrm::zoneCount() const
{
    return CB_1->currentIndex() + 1;
}

void TComAreaFrm::setStatus(const QString& text)
{
    StatB_1->setPanelText(0, text);
}

void TComAreaFrm::setUsable(bool usable)
{
    Btn_OK->setEnabled(usable);
    Btn_Delete->setEnabled(usable);
}

void TComAreaFrm::ShowZoneRows(int count)
{
    // A count of 0 (blank 区数) leaves the layout untouched.
    if (count < 1 || count > ZoneRows)
        return;
    // For count 3: rowsBottom = 25*4 + 39 + 21 = 160, the buttons go at y 170, and the height is
    // the larger of 195 and 205 plus the status bar's height.
    const int rowsBottom = RowStep * (count + 1) + RowTop + 21;
    Btn_Save->setGeometry(120, rowsBottom + 10, 75, 25);
    Btn_OK->setGeometry(205, rowsBottom + 10, 75, 25);
    Btn_Delete->setGeometry(290, rowsBottom + 10, 75, 25);
    const int height = RowStep * count + 120;
    setFixedSize(WindowWidth, std::max(height, rowsBottom + 45 + StatB_1->sizeHint().height()));
    StatB_1->setGeometry(0, this->height() - StatB_1->sizeHint().height(), WindowWidth,
                         StatB_1->sizeHint().height());
    for (int i = 0; i < ZoneRows; ++i) {
        const bool shown = i < count;
        ZoneNameEdits[size_t(i)]->setVisible(shown);
        ZoneNumberEdits[size_t(i)]->setVisible(shown);
        ZonePickButtons[size_t(i)]->setVisible(shown);
    }
}

void TComAreaFrm::showScheme(const ComAreaFilter& scheme)
{
    // A stored count outside 1..ZoneRows is clamped so that the combo index and row loop stay in
    // range.
    const int count = std::clamp(scheme.aCount, 1, ZoneRows);
    CB_1->setCurrentIndex(count - 1);
    ShowZoneRows(count);
    // The rows past the count are emptied too: a larger 区数 then shows empty rows, not another scheme's.
    for (int z = 0; z < ZoneRows; ++z) {
        ZoneNameEdits[size_t(z)]->setText(z < count ? FieldLimits::shownName(scheme.aName[size_t(z)]) : QString());
        ZoneNumberEdits[size_t(z)]->setText(z < count ? scheme.aNo[size_t(z)] : QString());
    }
}

// Rebuilds the combo box from the list, skipping entry 0, and selects the scheme recorded as used.
// A stored 0 leaves everything blank and the buttons off. An index outside 1..count falls back to
// the first scheme.
void TComAreaFrm::LoadSchemeList()
{
    const AreaSchemeList& schemes = areaSchemes(m_host);
    m_loading = true;
    // Clearing the box changes its text; m_loading keeps CB_AreaSchemeChange from running on the
    // half-built list.
    CB_AreaScheme->clear();
    m_loading = false;
    // The list holds only entry 0, so there are no saved schemes: the default scheme is shown to
    // start from, but 使用 and 删除 stay off because nothing is saved yet.
    if (schemes.size() <= 1) {
        const ComAreaFilter def = AreaZones::defaultScheme();
        showScheme(def);
        m_loading = true;
        CB_AreaScheme->setEditText(def.Name);
        m_loading = false;
        setUsable(false);
        return;
    }
    m_loading = true;
    for (size_t n = 1; n < schemes.size(); ++n)
        CB_AreaScheme->addItem(FieldLimits::shownName(schemes.name(n).trimmed()));
    const int count = int(schemes.size()) - 1;
    const int idx = SchemeFiles::readAreaUsed(m_host.state().AppDir, -1);
    if (idx == 0) {
        CB_AreaScheme->setCurrentIndex(-1);
        CB_AreaScheme->setEditText(QString());
        CB_1->setCurrentIndex(-1);
        for (int i = 0; i < ZoneRows; ++i) {
            ZoneNameEdits[size_t(i)]->clear();
            ZoneNumberEdits[size_t(i)]->clear();
            ZoneNameEdits[size_t(i)]->hide();
            ZoneNumberEdits[size_t(i)]->hide();
            ZonePickButtons[size_t(i)]->hide();
        }
    } else {
        CB_AreaScheme->setCurrentIndex(idx >= 1 && idx <= count ? idx - 1 : 0);
    }
    m_loading = false;
    // The scheme's rows are loaded explicitly here, once m_loading is cleared and the list is
    // complete.
    if (idx != 0)
        CB_AreaSchemeChosen();
    setUsable(idx != 0);
}

void TComAreaFrm::CB_AreaSchemeChange()
{
    const QString name = CB_AreaScheme->currentText().trimmed();
    // The buttons are enabled only when the typed name matches a saved scheme, that is, an index
    // of 1 or more.
    setUsable(!name.isEmpty() && SchemeFiles::findShownAreaScheme(areaSchemes(m_host), name) > 0);
}

void TComAreaFrm::CB_AreaSchemeChosen()
{
    const QString name = CB_AreaScheme->currentText().trimmed();
    const AreaSchemeList& schemes = areaSchemes(m_host);
    const int found = name.isEmpty() ? 0 : SchemeFiles::findShownAreaScheme(schemes, name);
    if (found > 0)
        showScheme(schemes[size_t(found)]);
    setUsable(found > 0);
}

void TComAreaFrm::CB_1Change()
{
    ShowZoneRows(zoneCount());
}

void TComAreaFrm::Btn_SaveClick()
{
    const QString name = CB_AreaScheme->currentText().trimmed();
    if (name.isEmpty()) {
        setStatus(AreaEmptyNameStatus);
        CB_AreaScheme->setFocus();
        return;
    }
    // Checks run in order: the name, then the count, then each row through AreaZones::checkRows,
    // then acceptSavedText. Focus goes to the first field that fails, and nothing is changed
    // before all of them pass.
    const int count = zoneCount();
    // Opened with no scheme chosen, 区数 is blank: a scheme without zones would end the file's list there.
    if (count < 1) {
        CB_1->setFocus();
        return;
    }
    QStringList names;
    QStringList numbers;
    for (int i = 0; i < count; ++i) {
        names << ZoneNameEdits[size_t(i)]->text();
        numbers << ZoneNumberEdits[size_t(i)]->text();
    }
    const AreaZones::RowProblem problem = AreaZones::checkRows(names, numbers);
    if (problem.row >= 0) {
        setStatus(problem.status);
        (problem.field == AreaZones::Field::Name ? ZoneNameEdits : ZoneNumberEdits)[size_t(problem.row)]->setFocus();
        return;
    }
    if (!acceptSavedText(m_host, this, name, CB_AreaScheme))
        return;
    for (int i = 0; i < count; ++i) {
        if (!acceptSavedText(m_host, this, names[i].trimmed(), ZoneNameEdits[size_t(i)]) ||
            !acceptSavedText(m_host, this, numbers[i].trimmed(), ZoneNumberEdits[size_t(i)]))
            return;
    }
    AreaSchemeList& schemes = areaSchemes(m_host);
    // What the file holds until the write succeeds: a failed save lists the schemes as they were.
    const AreaSchemeList before = schemes;
    const ComAreaFilter scheme = AreaZones::schemeFromRows(name, count, names, numbers);
    const int found = SchemeFiles::findShownAreaScheme(schemes, name);
    // Saving under an existing name asks before overwriting. Answering no changes nothing and puts
    // focus back on the name.
    if (found > 0) {
        if (m_host.dialogs().message(this, RemindCaption, AreaOverwriteQuestion, DialogService::Icon::Question,
                                     DialogService::Yes | DialogService::No) != DialogService::Yes) {
            CB_AreaScheme->setFocus();
            return;
        }
        ComAreaFilter& stored = schemes[size_t(found)];
        const int storedCount = stored.aCount;
        // Zones past the new count keep their stored texts, but aCount stops them from counting.
        stored.aCount = scheme.aCount;
        for (int z = 0; z < count; ++z) {
            // A zone name longer than its box shows stays as stored while the box shows it unchanged.
            if (z >= storedCount || scheme.aName[size_t(z)] != FieldLimits::shownName(stored.aName[size_t(z)]))
                stored.aName[size_t(z)] = scheme.aName[size_t(z)];
            stored.aNo[size_t(z)] = scheme.aNo[size_t(z)];
        }
    } else {
        schemes.push_back(scheme);
    }
    if (!SaveSchemeFile()) {
        // The fields keep what the user entered, the list and 使用 what the file holds.
        schemes = before;
        return;
    }
    // The reload clears the box and selects the used scheme. The saved name is then typed back and
    // chosen again, so the dialog keeps showing what was just saved.
    LoadSchemeList();
    m_loading = true;
    CB_AreaScheme->setEditText(name);
    m_loading = false;
    CB_AreaSchemeChosen();
    setStatus(AreaSavedStatus);
    m_host.reloadSchemes(MainState::SchemeKind::Areas);
}

// Returns the shown scheme's index, or 0 when nothing is named, after a notice in that case.
// Either way, 0 makes the caller stop.
int TComAreaFrm::namedScheme(QString& name)
{
    name = CB_AreaScheme->currentText().trimmed();
    if (name.isEmpty()) {
        m_host.dialogs().message(this, NoticeCaption, EmptyNameMessage, DialogService::Icon::Information);
        CB_AreaScheme->setFocus();
        return 0;
    }
    return SchemeFiles::findShownAreaScheme(areaSchemes(m_host), name);
}

void TComAreaFrm::Btn_DeleteClick()
{
    QString name;
    const int found = namedScheme(name);
    if (found == 0)
        return;
    AreaSchemeList& schemes = areaSchemes(m_host);
    if (m_host.dialogs().message(this, AskCaption, deleteQuestion(name), DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    const AreaSchemeList before = schemes;
    // Only the file write decides whether the deletion stands; on failure, the snapshot taken
    // before brings the deleted scheme back.
    SchemeFiles::removeAreaScheme(schemes, found);
    if (!SaveSchemeFile()) {
        schemes = before;
        return;
    }
    setStatus(DeletedStatus);
    LoadSchemeList();
    m_host.reloadSchemes(MainState::SchemeKind::Areas);
}

void TComAreaFrm::Btn_OKClick()
{
    QString name;
    const int found = namedScheme(name);
    if (found == 0)
        return;
    const AreaSchemeList& schemes = areaSchemes(m_host);
    if (m_host.dialogs().message(this, AskCaption, useQuestion(name), DialogService::Icon::Question,
                                 DialogService::Yes | DialogService::No) != DialogService::Yes)
        return;
    // Recording the scheme as used is itself a file write. If it fails, the dialog stays open and
    // the host is not told.
    if (!reportFailedWrite(SchemeFiles::useAreaScheme(m_host.state().AppDir, schemes, found)))
        return;
    // The dialog is hidden before the host switches schemes and is closed afterwards, which passes
    // through done().
    hide();
    m_host.useScheme(MainState::SchemeKind::Areas, found);
    close();
}

bool TComAreaFrm::SaveSchemeFile()
{
    return reportFailedWrite(writeSchemeFile());
}

QString TComAreaFrm::writeSchemeFile() const
{
    return SchemeFiles::saveAreaFile(m_host.state().AppDir, areaSchemes(m_host),
                                     m_host.schemeBoxText(MainState::SchemeKind::Areas));
}

// Every write is reported here, which marks the session as written and remembers the message so
// done() can compare it.
bool TComAreaFrm::reportFailedWrite(const QString& problem)
{
    m_wrote = true;
    m_toldProblem = problem;
    return reportSchemeWrite(m_host, this, StatB_1, problem);
}

// Opens a picker for one row. It is window-modal and deletes itself on close, so several pickers
// never pile up.
void TComAreaFrm::PickZoneNumbers(int tag)
{
    if (tag < 0 || tag >= ZoneRows)
        return;
    auto* picker = new TNosSelectFrm(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::WindowModal);
    picker->ZoneIndex = tag;
    picker->setPicked(AreaZones::pickedNumbers(ZoneNumberEdits[size_t(tag)]->text()));
    picker->setWindowTitle(QStringLiteral("为第%1区选择号码").arg(tag + 1));
    // The row comes back with the signal and is checked again before its numbers edit is replaced.
    connect(picker, &TNosSelectFrm::numbersChosen, this, [this](int zone, const QString& list) {
        if (zone >= 0 && zone < ZoneRows)
            ZoneNumberEdits[size_t(zone)]->setText(list);
    });
    picker->show();
}

void TComAreaFrm::done(int result)
{
    // The close writes the file again after a command wrote it, so that it holds the list the window leaves; a
    // failure the last write told is not told a second time. Opened and closed, the window leaves the file alone.
    if (m_wrote) {
        // The scheme list is written again only when the result differs from the last reported
        // problem. An empty string on both sides means a success, and then nothing is reported.
        if (const QString problem = writeSchemeFile(); problem != m_toldProblem)
            reportFailedWrite(problem);
    }
    QDialog::done(result);
}
