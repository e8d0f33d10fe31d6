#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons chosen by index, in columns, like the old library's radio group.
// itemIndexChanged is emitted for every change of the choice, made by the user or by code.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int count() const;
    // -1 when nothing is chosen.
    int itemIndex() const;
    // An index outside the items clears the choice.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* m_group;
};
