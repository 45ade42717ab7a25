#pragma once
// The palette extraction's test window "Biu": one button that renders the selection,
// extracts a palette of ten colours and builds it as rectangles beside the selection.
// Registered by name ("Biu"); no icon or hot key opens it.
#include <QWidget>

class QPushButton;

namespace qv {

class Biu : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"Biu";
    explicit Biu(QWidget* parent = nullptr);

    void Command1_Click();

    QPushButton* Command1 = nullptr;
};

} // namespace qv
