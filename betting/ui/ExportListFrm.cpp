/*
 * A dialog that either saves the bet list plainly or exports it in a chosen format. The two radio
 * buttons enable the option group only for the export. Btn_ExportClick stops on an empty list and
 * hands a plain save to the page. For an export it checks the separators, asks about a large list,
 * asks for a file name, and calls the page's formatted export with the chosen options before
 * closing. The window is application modal but runs no event loop of its own.
 */
#include "betting/ui/ExportListFrm.h"

#include "betting/betTexts.h"
#include "betting/list/betListFile.h"
#include "betting/list/betNotices.h"
#include "betting/ui/BetFilterPage.h"
#include "platform/FieldLimits.h"
#include "platform/TypedText.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/TextEntryGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TExportListFrm::TExportListFrm(BetFilterPage& page, QWidget* owner) : QDialog(owner, Qt::Tool), m_page(page)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("ExportListFrm"));
    setWindowTitle(BetTexts::ExportCaption);
    // Closing frees the dialog, so each opening needs a new instance.
    setAttribute(Qt::WA_DeleteOnClose);

    RadioB_Save = new QRadioButton(BetTexts::ExportPlainSave, this);
    RadioB_Save->setObjectName(QStringLiteral("RadioB_Save"));
    RadioB_Save->setChecked(true);
    RadioB_Export = new QRadioButton(BetTexts::ExportFormatted, this);
    RadioB_Export->setObjectName(QStringLiteral("RadioB_Export"));
    connect(RadioB_Save, &QRadioButton::clicked, this, &TExportListFrm::RadioB_SaveClick);
    connect(RadioB_Export, &QRadioButton::clicked, this, &TExportListFrm::RadioB_ExportClick);

    GroupB_1 = new QGroupBox(BetTexts::ExportOptions, this);
    GroupB_1->setObjectName(QStringLiteral("GroupB_1"));
    // Disabled at first because the plain save is the checked choice.
    GroupB_1->setEnabled(false);
    // The separator boxes are editable so the user may type a separator of their own; entries must
    // be non-empty, since its first text is shown.
    const auto separatorList = [this](const char* name, const QStringList& entries) {
        auto* box = new QComboBox(GroupB_1);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->addItems(entries);
        // The first entry's text stands in the box without the entry being chosen.
        box->setCurrentIndex(-1);
        box->setEditText(entries.first());
        return box;
    };
    CB_Rmark = separatorList("CB_Rmark", RedSeparatorEntries);
    CB_bmark = separatorList("CB_bmark", BlueSeparatorEntries);
    // Each typed separator is limited by FieldLimits::separatorChoice, with messages through the
    // page's dialog service.
    TextEntryGuard::guard(CB_Rmark, BetTexts::ExportRedSeparatorLabel, FieldLimits::separatorChoice(),
                          m_page.dialogs());
    TextEntryGuard::guard(CB_bmark, BetTexts::ExportBlueSeparatorLabel, FieldLimits::separatorChoice(),
                          m_page.dialogs());
    CB_1 = new QComboBox(GroupB_1);
    CB_1->setObjectName(QStringLiteral("CB_1"));
    // Item index i holds the number i + 1, so Btn_ExportClick turns the index back into 1 to 10
    // bets per line.
    for (int n = 1; n <= 10; ++n)
        CB_1->addItem(QString::number(n));
    CB_1->setCurrentIndex(0);
    ck_1 = new QCheckBox(BetTexts::ExportRedsOnly, GroupB_1);
    ck_1->setObjectName(QStringLiteral("ck_1"));
    Label3 = new QLabel(BetTexts::ExportSlowNote, GroupB_1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: gray"));
    auto* options = new QFormLayout(GroupB_1);
    options->addRow(BetTexts::ExportRedSeparatorLabel, CB_Rmark);
    options->addRow(BetTexts::ExportBlueSeparatorLabel, CB_bmark);
    options->addRow(BetTexts::ExportBetsPerLineLabel, CB_1);
    options->addRow(ck_1);
    options->addRow(Label3);

    Btn_Export = new QPushButton(BetTexts::ExportButton, this);
    Btn_Export->setObjectName(QStringLiteral("Btn_Export"));
    connect(Btn_Export, &QPushButton::clicked, this, &TExportListFrm::Btn_ExportClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioB_Save);
    layout->addWidget(RadioB_Export);
    layout->addWidget(GroupB_1);
    layout->addWidget(Btn_Export, 0, Qt::AlignRight);

    // The main window takes no input while this window is open; no event loop of its own is run.
    setWindowModality(Qt::ApplicationModal);
}

void TExportListFrm::chooseFirstSeparators()
{
    // Moving from index -1 to 0 makes the first entries the chosen ones, not just the shown text.
    CB_Rmark->setCurrentIndex(0);
    CB_bmark->setCurrentIndex(0);
}

void TExportListFrm::RadioB_SaveClick()
{
    GroupB_1->setEnabled(false);
}

void TExportListFrm::RadioB_ExportClick()
{
    GroupB_1->setEnabled(true);
}

void TExportListFrm::Btn_ExportClick()
{
    // The questions and the save dialog of the commands run from here open above this window.
    const DialogService::AskingWindow asking(m_page.dialogs(), this);
    // Checked before either branch, so a plain save and an export both report an empty list on the
    // status line instead of opening anything.
    if (m_page.betList().isEmpty()) {
        m_page.setStatusLine(BetTexts::ExportEmptyList);
        return;
    }
    if (RadioB_Save->isChecked()) {
        m_page.Btn_listSaveClick();
        return;
    }
    // A separator GBK cannot hold would stand in the file as a substitute; the blue one only when it is written.
    for (const QComboBox* box : {CB_Rmark, CB_bmark}) {
        // With only the reds exported, the blue separator is never written, so it is not checked.
        if (box == CB_bmark && ck_1->isChecked())
            continue;
        const QString field = box == CB_Rmark ? BetTexts::ExportRedSeparatorLabel : BetTexts::ExportBlueSeparatorLabel;
        if (const QString unencodable = exportSeparatorUnencodable(box->currentText(), field);
            !unencodable.isEmpty()) {
            // Only the first failing separator is reported; the export stops until it is changed.
            m_page.dialogs().message(this, TypedText::Caption, unencodable, DialogService::Icon::Warning);
            return;
        }
    }
    // The question is asked only when exportNeedsQuestion says so for the list's count; any answer
    // other than Yes cancels.
    if (exportNeedsQuestion(m_page.betList().count()) && m_page.showNotice(exportLargeQuestion()) != DialogService::Yes)
        return;
    const QString fileName = m_page.askSaveFileName();
    // An empty name means the save dialog was cancelled; the window stays open.
    if (fileName.isEmpty())
        return;
    m_page.ExportBetListFormatted(exportSeparator(CB_Rmark->currentText()), exportSeparator(CB_bmark->currentText()),
                                  CB_1->currentIndex() + 1, ck_1->isChecked(), fileName);
    // Closing after the export frees the dialog.
    close();
}
