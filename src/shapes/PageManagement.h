#pragma once
// The page tools window "页面操作": delete blank pages, frame pages with an invisible
// page-size rectangle, move page contents out onto the desktop layer in a grid, and put
// each selected shape onto a new page of its own. Single instance "PageManagement"
// (icon 25), topmost, fixed size, registered in OpenFormList while it lives. Each
// command is one undo step; none shows a notice.
//
// Page ranges: with "设置页面范围" the two page boxes, else every page; a first page of 0
// or less is 1, a last page of 0 or less is the page count, and the range is cut to the
// document's pages (a range that holds no page does nothing).
//
// Handlers are public so that tests drive the window as a user would.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace qv {

class PageManagement : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"PageManagement";

    explicit PageManagement(QWidget* parent = nullptr);
    ~PageManagement() override;

    void AllPage_Click();
    void ComboPage_Change(int Index);
    // "删空白页" (undo step "删空白页"): pages of the range, last to first; a page whose
    // shapes are all on special layers is deleted while the document has more than one.
    void CommandDeleteWhitepage_Click();
    // "页面加框" (undo step "页面加框").
    void CommandAddRect_Click();
    // "提取到主页面" (undo step "移到主页面"); asks "设置每行页数:" (0 or nothing: 5).
    void MoveShapeOutPage_Click();
    // "置入" (undo step "移到页面").
    void MoveShapeInPage_Click();
    void Form_Click();

    // The page range of the three page commands, cut to the document's pages; empty
    // (first > last) when it holds none.
    std::pair<int, int> PageRange(int PageCount) const;

    QCheckBox* AllPage = nullptr;
    std::array<QComboBox*, 2> ComboPage{};
    QPushButton* CommandDeleteWhitepage = nullptr;
    QPushButton* CommandAddRect = nullptr;
    QPushButton* MoveShapeOutPage = nullptr;
    QGroupBox* FramePutIn = nullptr;
    std::array<QRadioButton*, 2> OptionPageSize{};
    QCheckBox* CheckScanVertical = nullptr;
    QPushButton* MoveShapeInPage = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    bool m_busy = false;
};

} // namespace qv
