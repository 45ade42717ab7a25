#include "shapes/PageManagement.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace qv {

using namespace Qt::StringLiterals;

namespace {

// A page box's number; text that is no number reads 0.
int pageNumber(const QComboBox* box) {
    bool ok = false;
    const qlonglong v = box->currentText().toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(v, 0, 1'000'000'000)) : 0;
}

// The shapes a page shows less those of the special layers (desktop, guides, grid), at
// every depth: the shapes of its other layers, whose members lie on them too. Taking all a
// page shows and then the special layers' shapes away again would walk the desktop layer
// for every page, and "提取到主页面" fills it page by page.
draw::ShapeRange pageContent(const draw::Page& page) {
    draw::ShapeRange shapes;
    for (const draw::Layer& layer : page.AllLayers())
        if (!layer.IsSpecialLayer()) shapes.AddRange(layer.Shapes().All());
    return shapes;
}

// How many shapes pageContent would hold, without gathering them.
int pageContentCount(const draw::Page& page) {
    int count = 0;
    for (const draw::Layer& layer : page.AllLayers())
        if (!layer.IsSpecialLayer()) count += layer.Shapes().Count();
    return count;
}

} // namespace

PageManagement::PageManagement(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("页面操作"));
    CreateControls();
    setFixedSize(sizeHint());
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

PageManagement::~PageManagement() = default;

void PageManagement::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    AllPage = new QCheckBox(QStringLiteral("设置页面范围"), this);
    layout->addWidget(AllPage);
    auto* range = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* box = new QComboBox(this);
        box->setEditable(true);
        box->setEditText(QStringLiteral("1"));
        box->setEnabled(false);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 30);
        ComboPage[size_t(i)] = box;
        SetBoxRule(box, Quietly([this, i] { ComboPage_Change(i); }));
    }
    range->addWidget(ComboPage[0]);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(ComboPage[1]);
    layout->addLayout(range);

    CommandDeleteWhitepage = new QPushButton(QStringLiteral("删空白页"), this);
    CommandAddRect = new QPushButton(QStringLiteral("页面加框"), this);
    MoveShapeOutPage = new QPushButton(QStringLiteral("提取到主页面"), this);
    layout->addWidget(CommandDeleteWhitepage);
    layout->addWidget(CommandAddRect);
    layout->addWidget(MoveShapeOutPage);

    FramePutIn = new QGroupBox(QStringLiteral("对象置入页面"), this);
    auto* frame = new QVBoxLayout(FramePutIn);
    OptionPageSize[1] = new QRadioButton(QStringLiteral("按当前页面大小"), FramePutIn);
    OptionPageSize[0] = new QRadioButton(QStringLiteral("页面适合对象"), FramePutIn);
    OptionPageSize[1]->setChecked(true);
    CheckScanVertical = new QCheckBox(QStringLiteral("纵向扫描"), FramePutIn);
    MoveShapeInPage = new QPushButton(QStringLiteral("置入"), FramePutIn);
    frame->addWidget(OptionPageSize[1]);
    frame->addWidget(OptionPageSize[0]);
    frame->addWidget(CheckScanVertical);
    frame->addWidget(MoveShapeInPage);
    layout->addWidget(FramePutIn);

    connect(AllPage, &QCheckBox::clicked, this, [this] { AllPage_Click(); });
    connect(CommandDeleteWhitepage, &QPushButton::clicked, this, [this] { CommandDeleteWhitepage_Click(); });
    connect(CommandAddRect, &QPushButton::clicked, this, [this] { CommandAddRect_Click(); });
    connect(MoveShapeOutPage, &QPushButton::clicked, this, [this] { MoveShapeOutPage_Click(); });
    connect(MoveShapeInPage, &QPushButton::clicked, this, [this] { MoveShapeInPage_Click(); });
}

void PageManagement::AllPage_Click() {
    if (!CheckAppRun(true)) return;
    m_busy = true;
    const bool on = AllPage->isChecked();
    const int count = on ? CDRActiveDoc.PageCount() : 0;
    for (QComboBox* box : ComboPage) {
        box->clear();
        box->setEnabled(on);
        for (int p = 1; p <= count; ++p) box->addItem(QString::number(p));
    }
    ComboPage[0]->setEditText(QStringLiteral("1"));
    ComboPage[1]->setEditText(on ? QString::number(count) : QStringLiteral("1"));
    m_busy = false;
}

void PageManagement::ComboPage_Change(int Index) {
    if (m_busy || Index < 0 || Index > 1) return;
    m_busy = true;
    QComboBox* box = ComboPage[size_t(Index)];
    const QString filtered = FilterNumberText(box->currentText(), false, false);
    if (filtered != box->currentText()) box->setEditText(filtered);
    if (pageNumber(ComboPage[1]) < pageNumber(ComboPage[0])) ComboPage[1]->setEditText(ComboPage[0]->currentText());
    m_busy = false;
}

std::pair<int, int> PageManagement::PageRange(int PageCount) const {
    int first = 1, last = PageCount;
    if (AllPage->isChecked()) {
        first = pageNumber(ComboPage[0]);
        last = pageNumber(ComboPage[1]);
        if (first <= 0) first = 1;
        if (last <= 0) last = PageCount;
    }
    return {first, std::min(last, PageCount)};
}

void PageManagement::CommandDeleteWhitepage_Click() {
    if (!ApplyBoxRules({ComboPage[0], ComboPage[1]})) return;
    if (!CheckAppRun(true)) return;
    try {
        CDRCommandGroup group(QStringLiteral("删空白页"));
        const draw::Document doc = CDRActiveDoc;
        const auto [first, last] = PageRange(doc.PageCount());
        for (int p = last; p >= first; --p) {
            const draw::Page page = doc.Pages(p);
            page.Activate();
            if (pageContentCount(page) == 0 && doc.PageCount() > 1) page.Delete();
        }
    } catch (const std::exception&) {
        // The pages deleted so far stay; the group closes on the way out.
    }
}

void PageManagement::CommandAddRect_Click() {
    if (!ApplyBoxRules({ComboPage[0], ComboPage[1]})) return;
    if (!CheckAppRun(true)) return;
    try {
        CDRCommandGroup group(QStringLiteral("页面加框"));
        const draw::Document doc = CDRActiveDoc;
        const auto [first, last] = PageRange(doc.PageCount());
        for (int p = first; p <= last; ++p) {
            const draw::Page page = doc.Pages(p);
            page.Activate();
            const draw::Shape frame =
                page.Layers().Bottom().CreateRectangle(page.LeftX(), page.TopY(), page.RightX(), page.BottomY());
            frame.ApplyNoFill();
            frame.Outline().SetNoOutline();
            frame.OrderToBack();
        }
    } catch (const std::exception&) {
    }
}

void PageManagement::MoveShapeOutPage_Click() {
    if (!ApplyBoxRules({ComboPage[0], ComboPage[1]})) return;
    if (!CheckAppRun(true)) return;
    try {
        CDRCommandGroup group(QStringLiteral("移到主页面"));
        const draw::Document doc = CDRActiveDoc;
        doc.SetUnit(3);
        const auto [first, last] = PageRange(doc.PageCount());
        const draw::Page active = doc.ActivePage();
        const double right = active.RightX(), top = active.TopY();
        const std::optional<QString> answer = platform::ui().InputBox(QStringLiteral("设置每行页数:"), QString(), QStringLiteral("5"));
        int perRow = 5;
        if (answer && !answer->isEmpty()) {
            bool ok = false;
            const qlonglong n = FilterNumberText(*answer, false, false).toLongLong(&ok);
            // No count, or one beyond reason, lays out five to a row.
            if (ok && n > 0) perRow = int(std::min<qlonglong>(n, 1'000'000));
        }

        std::vector<draw::ShapeRange> entries;
        draw::ShapeRange taken;
        double widest = 0, tallest = 0;
        for (int p = first; p <= last; ++p) {
            const draw::Page page = doc.Pages(p);
            page.Activate();
            draw::ShapeRange entry = pageContent(page);
            entry.RemoveRange(taken);
            if (entry.Count() == 0) continue;
            entry.MoveToLayer(page.DesktopLayer());
            taken.AddRange(entry);
            widest = std::max(widest, entry.SizeWidth());
            tallest = std::max(tallest, entry.SizeHeight());
            entries.push_back(entry);
        }
        active.Activate();
        for (size_t k = 0; k < entries.size(); ++k) {
            const int column = int(k % size_t(perRow)) + 1;
            const int row = int(k / size_t(perRow));
            entries[k].SetPositionEx(9, right + column * widest, top - row * tallest);
        }
    } catch (const std::exception&) {
    }
}

void PageManagement::MoveShapeInPage_Click() {
    if (!CheckAppRun(true)) return;
    draw::ShapeRange work;
    try {
        work = CDRActiveDoc.SelectionRange();
    } catch (const std::exception&) {
        return;
    }
    const int count = work.Count();
    if (count == 0) return;
    if (count > 100 &&
        platform::ui().MsgBox(u"选定对象"_s + QString::number(count) + u"个(超过100个)，是否继续!"_s + u"\n"_s +
                                  u"请注意先群组对象！"_s,
                              platform::vbYesNo) != platform::vbYes)
        return;
    try {
        CDRCommandGroup group(QStringLiteral("移到页面"));
        const draw::Document doc = CDRActiveDoc;
        const bool fit = OptionPageSize[0]->isChecked();
        const qint32 order = CheckScanVertical->isChecked() ? 0 : 1;
        const draw::Page active = doc.ActivePage();
        const int firstNew = active.Index() + 1;
        for (int i = 0; i < count; ++i) {
            const draw::Shape shape = GetFirstShapeInOrder(work, order, 0);
            work.Remove(work.IndexOf(shape));
            draw::Page page;
            if (i == 0) {
                const double w = fit ? shape.SizeWidth() : active.SizeWidth();
                const double h = fit ? shape.SizeHeight() : active.SizeHeight();
                page = doc.InsertPagesEx(count, false, active.Index(), w, h);
            } else {
                page = doc.Pages(firstNew + i);
                if (fit) page.SetSize(shape.SizeWidth(), shape.SizeHeight());
            }
            page.Activate();
            // A page owns its shapes: the shape moves onto the page before it is centred.
            shape.MoveToLayer(page.ActiveLayer());
            shape.SetPositionEx(9, page.CenterX(), page.CenterY());
        }
    } catch (const std::exception&) {
        // The pages made so far stay, some perhaps still empty.
    }
}

void PageManagement::Form_Click() { SetFormTopMost(this, false); }

void PageManagement::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

} // namespace qv
