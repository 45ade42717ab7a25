// Spooler states and reasons to status bits, and the bits to their texts.
#include "output/PrinterStatus.h"
#include "platform/Spooler.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(PrinterStatus, StatesAndReasonsGiveBits) {
    const struct {
        int state;
        QStringList reasons;
        int bits;
    } cases[] = {
        {platform::PrinterIdle, {}, 0},
        {platform::PrinterProcessing, {}, 1024},
        {platform::PrinterStopped, {u"paused"_qs}, 1},
        {platform::PrinterIdle, {u"media-empty-error"_qs}, 16},
        {platform::PrinterIdle, {u"media-jam"_qs}, 8},
        {platform::PrinterIdle, {u"toner-low-warning"_qs}, 131072},
        {platform::PrinterIdle, {u"toner-empty-error"_qs}, 262144},
        {platform::PrinterIdle, {u"door-open"_qs}, 4194304},
        {platform::PrinterIdle, {u"offline-report"_qs}, 128},
        {platform::PrinterIdle, {u"connecting-to-device"_qs}, 8388608},
        {platform::PrinterIdle, {u"cups-missing-filter-warning"_qs}, 2},
        {platform::PrinterIdle, {u"cups-waiting-for-job-completed-report"_qs}, 0},
        {platform::PrinterProcessing, {u"media-jam-error"_qs, u"door-open-warning"_qs}, 1024 | 8 | 4194304},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterStatusBits(c.state, c.reasons), c.bits) << c.reasons.join(u',').toStdString();
}

TEST(PrinterStatus, TextsOneBitEachOtherwiseHexadecimal) {
    const struct {
        quint32 status;
        const char16_t* text;
    } cases[] = {{0, u"准备Ready"},
                 {1, u"暂停Paused"},
                 {8, u"卡纸Paper Jam"},
                 {1024, u"打印中Printing"},
                 {16777216, u"省电模式Power Save Mode"},
                 {1024 + 16384, u"4400"},
                 {3, u"3"},
                 {0xABCDE, u"ABCDE"}};
    for (const auto& c : cases)
        EXPECT_EQ(PrinterStatusText(c.status, 0, {}), QString::fromUtf16(c.text)) << c.status;
    EXPECT_EQ(PrinterStatusText(0, 1030, QStringLiteral("The printer or class does not exist.")),
              QStringLiteral("The printer or class does not exist."));
    EXPECT_EQ(PrinterStatusText(0, 1030, {}), QStringLiteral("Error (1030) not defined."));
}

TEST(JobStatus, StatesAndReasonsGiveBits) {
    const struct {
        int state;
        QStringList reasons;
        int bits;
    } cases[] = {
        {platform::JobPending, {}, 0},
        {platform::JobPending, {u"job-incoming"_qs}, 8},
        {platform::JobHeld, {u"job-hold-until-specified"_qs}, 1},
        {platform::JobProcessing, {}, 16},
        {platform::JobProcessingStopped, {}, 1024},
        {platform::JobPending, {u"printer-stopped"_qs}, 1024},
        {platform::JobCanceled, {}, 256},
        {platform::JobAborted, {}, 2},
        {platform::JobCompleted, {}, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JobStatusBits(c.state, c.reasons), c.bits) << c.state;
}

TEST(JobStatus, TextsStartWithTheLastLeadingBitAndJoinTheRest) {
    const struct {
        quint32 status;
        const char16_t* text;
    } cases[] = {{0, u""},
                 {1, u"暂停Paused"},
                 {1 | 2, u"错误Error"},
                 {1 | 1024, u"需要用户干预User Intervention Required"},
                 {8 | 16, u"正在缓冲Spooling... - 正在打印Printing..."},
                 {1 | 32 | 64, u"暂停Paused - 离线Offline - 缺纸Paper Out"},
                 {128, u"完成打印Printed"},
                 {256 | 512, u"已删除Deleted - 不可打印Cannot Print"}};
    for (const auto& c : cases)
        EXPECT_EQ(JobStatusText(c.status), QString::fromUtf16(c.text)) << c.status;
    EXPECT_EQ(JobStatusText(16, QStringLiteral("own")), QStringLiteral("own"));
}

} // namespace
