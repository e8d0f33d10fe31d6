#pragma once

#include <QWidget>

#include <array>

class DrawEditorHost;
class QLabel;
class QLineEdit;
class QPushButton;

// The window 开奖号码添加/修改: one draw typed in by hand, added or changed in the draw table.
class TInsertModifyFrm : public QWidget
{
    Q_OBJECT
public:
    // Creates the window (not shown), owned by the host's window and deleted when closed. When the default
    // ball pictures cannot be loaded the message is shown, the host ends the program and nullptr is returned.
    static TInsertModifyFrm* create(DrawEditorHost& host);

    QLineEdit* ED_termNo = nullptr;
    std::array<QLineEdit*, 7> ED_Red{}; // [1..6]
    QLineEdit* ED_Blue = nullptr;
    std::array<QLabel*, 7> RedBall{}; // [1..6]
    QLabel* BlueBall = nullptr;
    QPushButton* Btn_Commit = nullptr;

public slots:
    void ED_termNoChange();
    void ED_Red1Change() { showRedPicture(1); }
    void ED_Red2Change() { showRedPicture(2); }
    void ED_Red3Change() { showRedPicture(3); }
    void ED_Red4Change() { showRedPicture(4); }
    void ED_Red5Change() { showRedPicture(5); }
    void ED_Red6Change() { showRedPicture(6); }
    void ED_BlueChange();
    void Btn_CommitClick();

protected:
    // ED_Red1KeyPress for all eight editors: digits and backspace only.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit TInsertModifyFrm(DrawEditorHost& host);
    bool FormCreate();
    void showRedPicture(int position);
    // Loads the picture of the number typed in edit, else the blank one; a picture that fails is ignored.
    void showNumberPicture(QLineEdit* edit, QLabel* picture, const QString& prefix, const QString& blank);
    QLineEdit* fieldEdit(int field) const;
    std::array<QString, 7> numberTexts() const;

    DrawEditorHost& m_host;
    // The seven numbers as the draw store last gave them (a period's draw shown, or the draw just committed).
    std::array<QString, 7> m_storedNumbers;
    bool m_centred = false;
};
