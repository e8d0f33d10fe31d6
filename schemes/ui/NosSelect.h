#pragma once

#include <QDialog>
#include <bitset>

class QListWidget;

// The number picker of one zone of the interval manager: 33 check items in nine columns and quick buttons.
// Closing it writes the ticked numbers back through the given function.
class TNosSelectFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TNosSelectFrm(QWidget* parent);

    int ZoneIndex = 0;
    void setPicked(const std::bitset<34>& picked);
    std::bitset<34> picked() const;

signals:
    // On close: the ticked numbers as the zone's list ("01 05 12"), for row ZoneIndex.
    void numbersChosen(int zoneIndex, const QString& list);

public slots:
    // Every way of closing comes here.
    void done(int result) override;

private:
    QListWidget* CheckListBox1 = nullptr;
};
