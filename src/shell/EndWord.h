#pragma once
// The farewell window shown when the user leaves by icon 0 or hot key 3: it thanks the
// user, shows one of two QR pictures and counts down 3, 2, 1 before closing itself about
// four seconds after it opened. A click on an option or a picture stops the countdown;
// the window then stays until the user closes it. The caller runs it modally and leaves
// the program afterwards; each leave makes a new instance.
#include <QDialog>
#include <array>

class QLabel;
class QRadioButton;
class QTimer;

namespace qv {

class EndWord : public QDialog {
    Q_OBJECT
public:
    // Loads the window and starts the countdown; it is not shown yet.
    explicit EndWord(QWidget* parent = nullptr);

    // The handlers, public so that tests drive the window as a user would.
    // One second of the countdown; the fourth closes the window.
    void Timer1_Timer();
    // Option 0 shows the friend picture, option 1 the sponsor picture.
    void Option1_Click(int Index);
    void Image1_Click(int Index);
    // Opens the maker's web address in the user's browser.
    void Label1_Click();

    QLabel* Image2 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    std::array<QLabel*, 2> Image1{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_tickCount = 0;
    QString m_address;
};

} // namespace qv
