#include "platform/ui/FileDialogLayout.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {

// The dialog makes its widgets only when it is shown without a native dialog: they are looked for then.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QFileDialog& dialog) : QObject(&dialog), m_dialog(dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show && !m_tree) {
            m_tree = m_dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* model = m_dialog.findChild<QFileSystemModel*>();
            if (m_tree && model) {
                // The folder's entries come in on a worker thread after the dialog is up.
                connect(model, &QFileSystemModel::directoryLoaded, this, &ColumnFitter::fit);
                fit();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QHeaderView* header = m_tree->header();
        int grown = 0;
        for (int c = 1; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int before = header->sectionSize(c);
            m_tree->resizeColumnToContents(c);
            if (header->sectionSize(c) < before)
                header->resizeSection(c, before);
            grown += header->sectionSize(c) - before;
        }
        if (grown == 0)
            return;
        // The names keep their room: the dialog grows by what the other columns took, as far as the screen allows.
        const QScreen* screen = m_dialog.screen();
        const int most = screen ? screen->availableGeometry().width() : m_dialog.width() + grown;
        m_dialog.resize(std::min(m_dialog.width() + grown, most), m_dialog.height());
    }

    QFileDialog& m_dialog;
    QTreeView* m_tree = nullptr;
};

} // namespace

void fitFileDialogColumns(QFileDialog& dialog)
{
    new ColumnFitter(dialog);
}
