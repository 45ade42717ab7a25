// The calendar's date routines on any date: a Gregorian day set (sInitDate) and its lunar
// date set again (lInitDate) give back the same day, and a lunar date set and turned into
// its day and back gives the same lunar date; a refused date leaves the state as it was.
// Every reader runs on the state and on the input's numbers.
#include "FuzzSupport.h"
#include "output/clsDate.h"

#include <QtEndian>
#include <cstdlib>
#include <tuple>

using namespace qv;

namespace {

auto solar(const clsDate& d) { return std::make_tuple(d.sYear(), d.sMonth(), d.sDay(), d.sWeekDay()); }
auto lunar(const clsDate& d) { return std::make_tuple(d.lYear(), d.lMonth(), d.lDay(), d.IsLeap()); }

void readAll(const clsDate& d, qint32 year, qint32 month, qint32 day) {
    d.lSolarTerm();
    d.wHoliday();
    d.lHoliday();
    d.sHoliday();
    d.sHolidayRecess();
    d.sWeekDayStr();
    d.IsToday(year, month, day);
    d.Era(year);
    d.GanZhi(year);
    d.YearAttribute(year);
    d.CDayStr(day);
    d.Constellation(month, day);
    d.Constellation2(month, day);
    d.UpNumber(QString::number(year));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7)
        return 0;
    static clsDate d;
    static clsDate back;
    // A year near the table's range most of the time, any year otherwise.
    const qint16 raw = qFromLittleEndian<qint16>(data);
    const qint32 year = data[6] & 0x80 ? qint32(raw) * 65536 + data[5] : 1890 + (quint16(raw) % 175);
    const qint32 month = qint32(qint8(data[2])) % 16;
    const qint32 day = qint32(qint8(data[3])) % 40;
    const bool leap = data[4] & 1;

    const auto beforeSolar = solar(d);
    const auto beforeLunar = lunar(d);
    if (d.sInitDate(year, month, day)) {
        if (!QDate(year, month, day).isValid() || solar(d) != std::make_tuple(year, month, day, d.sWeekDay()))
            std::abort();
        if (!back.lInitDate(d.lYear(), d.lMonth(), d.lDay(), d.IsLeap()) || solar(back) != solar(d))
            std::abort();
    } else if (solar(d) != beforeSolar || lunar(d) != beforeLunar) {
        std::abort();
    }
    readAll(d, year, month, day);

    const auto beforeSolar2 = solar(d);
    const auto beforeLunar2 = lunar(d);
    if (d.lInitDate(year, month, day, leap)) {
        if (lunar(d) != std::make_tuple(year, month, day, leap))
            std::abort();
        if (!back.sInitDate(d.sYear(), d.sMonth(), d.sDay()) || lunar(back) != lunar(d))
            std::abort();
    } else if (solar(d) != beforeSolar2 || lunar(d) != beforeLunar2) {
        std::abort();
    }
    readAll(d, year, month, day);
    return 0;
}
