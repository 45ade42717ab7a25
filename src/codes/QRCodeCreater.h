#pragma once
// "二维码" (registry name "QRCodeCreater", icon 10): draws one code into the active
// document — a QR code of a typed text, a QR code of a business card (vCard 3.0), or a
// Code 39 bar code of the typed text — as one undo step "GeneralQR". Starts from its
// defaults every time it opens; single instance, topmost, in OpenFormList while it lives.
// Handlers are public so that tests drive the window as a user would.
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

// The business card's vCard text: the fourteen lines joined by CR LF (none at the end),
// each field's value escaped as vCard 3.0 asks ("\" "\\", ";" "\;", "," "\,", a line
// break "\n"); an empty field still gives its line. Fields by index: 0 name, 1 company,
// 2 department, 3 position, 4 mobile, 5 office telephone, 6 fax, 7 e-mail, 8 web address,
// 9 address.
QString BusinessCardText(const QString (&fields)[10]);

class QRCodeCreater : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"QRCodeCreater";

    explicit QRCodeCreater(QWidget* parent = nullptr);

    QRadioButton* OptionQRNormal = nullptr;
    QRadioButton* OptionBCard = nullptr;
    QRadioButton* OptionBarcode = nullptr;
    QGroupBox* FrameNormal = nullptr;
    QLineEdit* TextCommon = nullptr;
    QGroupBox* FrameBCard = nullptr;
    QLineEdit* BusinessCard[10] = {};
    QLabel* BCardLabel[10] = {};
    QGroupBox* FrameQRSet = nullptr;
    QComboBox* QRSetCombo[4] = {};
    QLineEdit* BKAreaPercent = nullptr;
    QLineEdit* WAreaPercent = nullptr;
    QPushButton* Command1 = nullptr;

    void OptionQRNormal_Click();
    void OptionBCard_Click();
    void BKAreaPercent_Change();
    void WAreaPercent_Change();
    void Command1_Click();
    void Form_Click();

protected:
    void mousePressEvent(class QMouseEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    void CreateControls();
    // Draws `text` as a QR code with the window's settings; false with a notice when it
    // does not fit the largest version.
    bool DrawQR(const QString& text);
};

} // namespace qv
