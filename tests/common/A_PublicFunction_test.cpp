#include "host/A_PublicFunction.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qv;

TEST(ShowProgress, WidthIsDoneTimesFullWidthOverTotalRoundedToEven) {
    const struct {
        qint32 full, done;
        double total;
        qint32 width;
    } cases[] = {
        {2200, 0, 10, 0},       // nothing done
        {2200, 10, 10, 2200},   // all done: the full width
        {3255, 1, 3, 1085},     // 1085 exactly
        {4800, 1, 7, 686},      // 685.71
        {5, 1, 2, 2},           // 2.5 → 2 (tie to even)
        {5, 3, 2, 8},           // 7.5 → 8 (tie to even)
        {4800, 3, 0, 0},        // nothing to do: no division by zero
        {2200, 0, 0, 0},
        {2147483647, 2, 2, 2147483647}, // the product does not overflow on the way
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressWidth(c.full, c.done, c.total), c.width)
            << c.full << " " << c.done << "/" << c.total;
    EXPECT_THROW(ProgressWidth(2147483647, 4, 2), std::overflow_error);
}

TEST(ShowProgress, SetsTheLabelWidthInPixels) {
    QWidget form;
    form.resize(400, 100);
    auto* label = new QLabel(&form);
    label->setGeometry(10, 10, 5, 20);
    ShowProgress(&form, label, 4800, 5, 10); // 2400 twips
    EXPECT_EQ(label->width(), 160);
    EXPECT_EQ(label->height(), 20);
    ShowProgress(&form, label, 4800, 5, 0);
    EXPECT_EQ(label->width(), 0);
    ShowProgress(nullptr, nullptr, 4800, 1, 1); // nothing to move: no failure
}
