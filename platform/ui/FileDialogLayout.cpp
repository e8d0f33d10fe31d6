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
        for (int c = 1; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int before = header->sectionSize(c);
            m_tree->resizeColumnToContents(c);
            if (header->sectionSize(c) < before)
                header->resizeSection(c, before);
        }
        const int overflow = header->length() - m_tree->viewport()->width();
        if (overflow <= 0)
            return;
        // The dialog grows by what the columns need, as far as the screen allows; the names give up the rest.
        const QScreen* screen = m_dialog.screen();
        const int most = screen ? screen->availableGeometry().width() : m_dialog.width() + overflow;
        const int width = std::max(m_dialog.width(), std::min(m_dialog.width() + overflow, most));
        const int room = m_tree->viewport()->width() + width - m_dialog.width();
        m_dialog.resize(width, m_dialog.height());
        const int names = room - (header->length() - header->sectionSize(0));
        if (names < header->sectionSize(0))
            header->resizeSection(0, std::max(names, header->minimumSectionSize()));
    }

    QFileDialog& m_dialog;
    QTreeView* m_tree = nullptr;
};

} // namespace

void fitFileDialogColumns(QFileDialog& dialog)
{
    new ColumnFitter(dialog);
}
