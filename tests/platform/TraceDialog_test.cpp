// The manual tracing dialog: its captions, the values it starts from, and what OK and
// Cancel answer through the platform's Ui.
#include "platform/TraceDialog.h"

#include "platform/Ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv::platform;

namespace {

QString captionOf(const TraceDialog& d, QSlider* slider) {
    const auto* form = d.findChild<QFormLayout*>();
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (field && field->layout() && field->layout()->indexOf(slider) >= 0)
            return static_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    }
    return {};
}

// Once the dialog shows: moves its sliders and presses the button.
void answerWhenShown(int detail, int smoothness, QDialogButtonBox::StandardButton button) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = dynamic_cast<TraceDialog*>(w);
            if (!d || !d->isVisible()) continue;
            d->Detail->setValue(detail);
            d->CornerSmooth->setValue(smoothness);
            d->findChild<QDialogButtonBox*>()->button(button)->click();
            poll->stop();
            poll->deleteLater();
            return;
        }
    });
    poll->start(10);
}

} // namespace

TEST(TraceDialog, SlidersStartAtTheTraceValues) {
    const TraceDialog d(50, 10);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("人工控制描摹结果"));
    EXPECT_EQ(captionOf(d, d.Detail), QStringLiteral("细节："));
    EXPECT_EQ(captionOf(d, d.CornerSmooth), QStringLiteral("角平滑："));
    EXPECT_EQ(d.Detail->minimum(), 1);
    EXPECT_EQ(d.Detail->maximum(), 100);
    EXPECT_EQ(d.CornerSmooth->minimum(), 0);
    EXPECT_EQ(d.CornerSmooth->maximum(), 100);
    EXPECT_EQ(d.detailLevelPercent(), 50);
    EXPECT_EQ(d.cornerSmoothness(), 10);

    const TraceDialog outside(0, 150);
    EXPECT_EQ(outside.detailLevelPercent(), 1);
    EXPECT_EQ(outside.cornerSmoothness(), 100);
}

TEST(TraceDialog, OkAnswersTheSlidersAndCancelKeepsTheValues) {
    struct Case {
        const char* name;
        QDialogButtonBox::StandardButton button;
        bool ok;
        int detail, smoothness; // after the call
    } const cases[] = {
        {"OK", QDialogButtonBox::Ok, true, 80, 35},
        {"Cancel", QDialogButtonBox::Cancel, false, 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int detail = 50, smoothness = 10;
        answerWhenShown(80, 35, c.button);
        QtUi ui;
        EXPECT_EQ(ui.AdjustTrace(detail, smoothness), c.ok);
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(smoothness, c.smoothness);
    }
}
