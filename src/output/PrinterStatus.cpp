/*
 * Translates spooler printer and job states, plus their reason keywords, into the numeric status
 * bits the print manager tests, and turns such bits back into bilingual display text.
 * PrinterStatusBits and JobStatusBits start from one bit chosen by the state and OR in bits for
 * the reasons they recognise. PrinterStatusText names a printer status only when it equals a
 * single table entry, while JobStatusText joins the texts of every set bit. The tables are
 * file-local constants, and no state is kept between calls.
 */
#include "output/PrinterStatus.h"

#include "platform/Spooler.h"

namespace qv {

namespace {

// One status bit paired with its display text.
struct Bit {
    quint32 bit;
    const char16_t* text;
};

// Matched by equality, not by mask, so a status with two bits set has no entry here and is shown
// as hexadecimal; 0 is the entry for Ready.
constexpr Bit PrinterTexts[] = {
    {0, u"准备Ready"},
    {1, u"暂停Paused"},
    {2, u"错误Error"},
    {4, u"删除作业中Deleting..."},
    {8, u"卡纸Paper Jam"},
    {16, u"缺纸Paper Out"},
    {32, u"手送缺纸Manual Feed Required"},
    {64, u"纸张错误Paper Problem"},
    {128, u"离线Offline"},
    {256, u"下载作业中Downloading Job"},
    {512, u"打印机忙Busy"},
    {1024, u"打印中Printing"},
    {2048, u"出口纸满Output Bill Full"},
    {4096, u"不可用Not Available"},
    {8192, u"等待Waiting"},
    {16384, u"处理中Processing Job"},
    {32768, u"初始化Initializing"},
    {65536, u"热机中Warming Up"},
    {131072, u"墨量不足Toner Low"},
    {262144, u"缺墨Toner Out"},
    {524288, u"文件冗余Page too Complex"},
    {1048576, u"需用户干涉User Intervention Required"},
    {2097152, u"内存不足Out of Memory"},
    {4194304, u"舱门打开Door Open"},
    {8388608, u"无法连接Unable to connect"},
    {16777216, u"省电模式Power Save Mode"},
};

// The order here, not bit order, is the order in which the texts are joined: status 8|16 gives
// "Spooling... - Printing...".
constexpr Bit JobTail[] = {
    {32, u"离线Offline"},
    {64, u"缺纸Paper Out"},
    {4, u"正在删除作业Deleting..."},
    {8, u"正在缓冲Spooling..."},
    {16, u"正在打印Printing..."},
    {2048, u"正在重启Restarting..."},
    {128, u"完成打印Printed"},
    {256, u"已删除Deleted"},
    {512, u"不可打印Cannot Print"},
};

// A printer-state-reason keyword, with its severity suffix removed, and the printer bit it sets.
struct Reason {
    const char* keyword;
    int bit;
};
// Only these eight keywords map to a named bit; any other reason falls to the generic error bit.
constexpr Reason PrinterReasons[] = {
    {"paused", 1},          {"media-empty", 16},     {"media-jam", 8},       {"toner-low", 131072},
    {"toner-empty", 262144}, {"door-open", 4194304}, {"offline", 128},       {"connecting-to-device", 8388608},
};

} // namespace

int PrinterStatusBits(int state, const QStringList& reasons) {
    // Processing gives 1024 and stopped gives 1; any other state, such as idle, starts from 0.
    int bits = state == platform::PrinterProcessing ? 1024 : state == platform::PrinterStopped ? 1 : 0;
    for (const QString& full : reasons) {
        QString reason = full;
        bool report = false;
        // The suffixes are tried in turn, and each one that matches is chopped: "media-jam-error"
        // becomes "media-jam" with report false, and "foo-warning-report" loses only "-report", so
        // report is true.
        for (const auto* suffix : {u"-error", u"-warning", u"-report"})
            if (reason.endsWith(QStringView(suffix))) {
                report = QStringView(suffix) == u"-report";
                reason.chop(QStringView(suffix).size());
            }
        // An empty reason or "none" adds no bits.
        if (reason.isEmpty() || reason == u"none")
            continue;
        bool known = false;
        for (const auto& r : PrinterReasons)
            if (reason == QLatin1String(r.keyword)) {
                bits |= r.bit;
                known = true;
            }
        // An unknown reason with an error or warning suffix, or with no suffix, sets 2:
        // "cover-open-warning" gives 2, but "cover-open-report" adds nothing.
        if (!known && !report)
            bits |= 2;
    }
    return bits;
}

int JobStatusBits(int state, const QStringList& reasons) {
    int bits = 0;
    switch (state) {
    case platform::JobHeld: bits = 1; break;
    case platform::JobProcessing: bits = 16; break;
    // A stopped job takes 1024, which JobStatusText shows as needing user intervention.
    case platform::JobProcessingStopped: bits = 1024; break;
    case platform::JobCanceled: bits = 256; break;
    case platform::JobAborted: bits = 2; break;
    case platform::JobCompleted: bits = 128; break;
    default: break;
    }
    // Reasons only add bits to the state's bit; any other reason is ignored.
    for (const QString& reason : reasons) {
        if (reason == u"job-incoming")
            bits |= 8;
        else if (reason == u"printer-stopped")
            bits |= 1024;
    }
    return bits;
}

QString PrinterStatusText(quint32 status, int errorCode, const QString& errorText) {
    // An error code outranks the bits entirely.
    if (errorCode != 0)
        return errorText.isEmpty() ? QStringLiteral("Error (%1) not defined.").arg(errorCode) : errorText;
    for (const auto& t : PrinterTexts)
        if (t.bit == status)
            return QString::fromUtf16(t.text);
    // For example, 1|16 = 17 has no single entry and shows as "11".
    return QString::number(status, 16).toUpper();
}

QString JobStatusText(quint32 status, const QString& ownText) {
    if (!ownText.isEmpty())
        return ownText;
    // Example of the start: status 1|2 shows only Error, and Paused is dropped.
    QString text;
    // The last of these that is set gives the start.
    for (const auto& t : {Bit{1, u"暂停Paused"}, Bit{2, u"错误Error"}, Bit{1024, u"需要用户干预User Intervention Required"}})
        if (status & t.bit)
            text = QString::fromUtf16(t.text);
    // Tail texts follow the start, joined by " - ": status 1024|16 gives "需要用户干预User Intervention
    // Required - 正在打印Printing...".
    for (const auto& t : JobTail)
        if (status & t.bit)
            text = text.isEmpty() ? QString::fromUtf16(t.text) : text + QStringLiteral(" - ") + QString::fromUtf16(t.text);
    // Empty when no known bit is set, for example for status 0.
    return text;
}

} // namespace qv
