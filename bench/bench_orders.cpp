// The order database's heavy roads, each beside its reference in the same run:
// - InsertOrderLines of 200 lines with 30 KB pictures into the private PostgreSQL, beside a
//   plain prepared QSqlQuery insert of the same rows and blobs in one transaction (goal ≤ 1.5×);
// - the customer search over 20,000 customers, one call per key, beside a loop of
//   QString::contains over the same precomputed search texts (goal ≤ 3×);
// - LoadTableIntoGrid of 100,000 products beside a QSqlQuery reading every row once.
#include "common/FlexGrid.h"
#include "common/PinYin.h"
#include "output/OrderDatabase.h"
#include "output/OrderFrame.h"
#include "output/OrderLines.h"
#include "platform/core/ProgramFolder.h"
#include "support/OrderTestServer.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "support/BenchProgramFolder.h"
#include "support/GuiBenchMain.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One turn of the insert writes 200 lines with a 30,720-byte picture each, about 6 MB of blobs.
// Customers sizes the search list, and Products sizes the one bulk insert into the product table.
constexpr int Lines = 200, PictureBytes = 30 * 1024, Customers = 20000, Products = 100000;

// A function-local static, made on first use and kept to the end of the process. It holds both the
// program folder and the picture files, so it outlives every benchmark that points at them.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The program folder with the settings naming the PostgreSQL driver, and a login.
bool Connected() {
    // Starting the server and laying out the program folder happen once, on the first call. Every
    // later call reuses that result, including a false one.
    static const bool ok = [] {
        const qv::test::OrderTestServer* s = qv::test::StartOrderTestServer();
        if (!s)
            return false;
        return qv::bench::UseBenchProgramFolder(Folder(), [](QSqlDatabase& settings) {
            return qv::bench::NameOrderTestDriver(settings, qv::test::OrderTestDriver());
        });
    }();
    // The login is read from s only when ok is true and no connection is open, because the && and
    // || short-circuit.
    const qv::test::OrderTestServer* s = qv::test::StartOrderTestServer();
    // The order frame's teardown closes the connection: log in again when it did.
    return ok && (qv::SQLConnectionOpen() || qv::OpenSqlConnection(u"1"_s, u"sqloledb"_s, s->Host, s->Database, s->User,
                                                                  s->Password, u"adPromptNever"_s, 15));
}

// The insert benchmarks call this untimed before every turn, so each turn starts from an empty
// order table. The query's result is not checked.
void EmptyOrders() {
    QSqlQuery q(qv::SQLConnection());
    q.exec(u"delete from tabDIYTable186"_s);
}

// Shared by both insert benchmarks. lines hand InsertOrderLines a picture path per line, pictures
// keeps the same bytes in memory for the prepared insert, and totals holds each line's Total as
// text with two decimals.
struct OrderFixture {
    QVector<qv::OrderLineRec> lines;
    QStringList totals;
    QVector<QByteArray> pictures;
    qv::CustomerRecord customer{u"C001"_s, u"张三"_s, u"L1"_s};
};

const OrderFixture& Order() {
    // Built once. Seed 7 gives the same picture bytes on every run, so the blobs are identical
    // across runs and across both benchmarks.
    static const OrderFixture f = [] {
        OrderFixture f;
        QRandomGenerator rng(7);
        for (int i = 0; i < Lines; ++i) {
            QByteArray bytes(PictureBytes, Qt::Uninitialized);
            for (char& b : bytes)
                b = static_cast<char>(rng.bounded(256));
            // Files thumb0.jpg to thumb199.jpg hold the random bytes. The extension only names
            // them; their content is not an image.
            const QString path = Folder().filePath(u"thumb"_s + QString::number(i) + u".jpg"_s);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            f.pictures << bytes;
            qv::OrderLineRec line;
            line.ProductID = 2;
            line.NameSpec = u"户外喷绘布"_s;
            line.ProductNumber = u"B2"_s;
            line.Copies = 2;
            line.PricingMethod = u"按面积"_s;
            line.UnitNumber = u"Unit_MJ_001"_s;
            line.UnitPrice = qv::ToMoney(10);
            line.SizeUnit = u"m"_s;
            line.Width = 0.9;
            line.Height = 0.54;
            line.WidthMM = 900;
            line.HeightMM = 540;
            line.CurveLength = 2.88;
            line.CurveUnit = u"m"_s;
            line.UnitOfMeasure = u"平方米"_s;
            // Total is read back right after this call to fill totals, so the call has to come
            // before that line.
            qv::ComputeLineQuantity(line.UnitNumber, 1, line.Width, line.Height, line.Copies, line.UnitPrice,
                                    line.Quantity, line.Total, line.CurveLength);
            line.PicturePath = path;
            f.lines << line;
            f.totals << qv::FormatFixed(qv::MoneyToDouble(line.Total), 2);
        }
        return f;
    }();
    return f;
}

void BM_InsertOrderLines(benchmark::State& state) {
    if (!Connected()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    const OrderFixture& f = Order();
    for (auto _ : state) {
        // Only the insert is timed; the delete that resets the table runs with timing paused.
        state.PauseTiming();
        EmptyOrders();
        state.ResumeTiming();
        QString error;
        // A refused insert marks the benchmark skipped with the error text, but the loop still
        // runs to its end.
        if (!qv::InsertOrderLines(f.lines, f.totals, f.customer, true, error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["lines"] = Lines;
}
BENCHMARK(BM_InsertOrderLines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The reference: the same 35 values and blobs through one prepared statement in one
// transaction, the pictures already in memory and no lock or top-ID read.
void BM_PlainPreparedInsert(benchmark::State& state) {
    if (!Connected()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    const OrderFixture& f = Order();
    QSqlDatabase db = qv::SQLConnection();
    // The 35 marks must match this column list. The 34 text values are bound at indexes 0 to 33,
    // then the picture at index 34.
    const QString fields = qv::OrderInsertFieldList() + u",F937"_s;
    QStringList marks;
    for (int i = 0; i < 35; ++i)
        marks << u"?"_s;
    // Each turn uses IDs 2001 to 2200 for the 200 lines. The table is emptied before every turn,
    // so the same IDs never collide.
    int top = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyOrders();
        state.ResumeTiming();
        db.transaction();
        QSqlQuery q(db);
        // Prepared once per turn, then bound and executed per row, all inside the one transaction
        // committed below.
        q.prepare(u"insert into tabDIYTable186 ("_s + fields + u") values ("_s + marks.join(u',') + u")"_s);
        for (int i = 0; i < Lines; ++i) {
            const QStringList values = {QString::number(top + i + 1), u"1"_s, u"142"_s, u"2026-01-01 10:00:00.000"_s,
                                        u"2026-01-01 10:00:00.000"_s, u"0"_s, u"11"_s, u"1"_s, u"0"_s, u"0"_s, u"11"_s,
                                        u"2026-01-01 10:00:00.000"_s, f.customer.Name, f.lines[i].NameSpec,
                                        u"曲线长度:2.88m"_s, u"0.90"_s, u"0.54"_s, u"m"_s, u"2"_s, u"10.00"_s,
                                        u"按面积"_s, u"0.97"_s, u"平方米"_s, u"生产中"_s, u"9.72"_s, u"C001"_s,
                                        u"B2"_s, u"Unit_MJ_001"_s, u"1700000000"_s + QString::number(i), u"900.0"_s,
                                        u"540.0"_s, u"L1"_s, u"9.72"_s, u"1"_s};
            for (int v = 0; v < values.size(); ++v)
                q.bindValue(v, values[v]);
            q.bindValue(values.size(), f.pictures[i]);
            if (!q.exec())
                state.SkipWithError("insert refused");
        }
        db.commit();
    }
    state.counters["lines"] = Lines;
}
BENCHMARK(BM_PlainPreparedInsert)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// --- Customer search ---------------------------------------------------------------------

QStringList CustomerNames() {
    // Seed 11 makes the list repeat exactly. Each name is one surname character plus 1 to 4
    // characters from rest, since bounded(4) gives 0 to 3. Names are therefore 2 to 5 characters
    // long, and duplicates can occur.
    static const QStringList names = [] {
        const QString first = u"张王李赵刘陈杨黄周吴徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘"_s;
        const QString rest = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红梅鑫彬广告图文印务设计"_s;
        QRandomGenerator rng(11);
        QStringList out;
        for (int i = 0; i < Customers; ++i) {
            QString n = first.at(rng.bounded(first.size()));
            const int len = 1 + rng.bounded(4);
            for (int k = 0; k < len; ++k)
                n += rest.at(rng.bounded(rest.size()));
            out << n;
        }
        return out;
    }();
    return names;
}

// What a user types and takes back, one search a key.
const QStringList& Keys() {
    // The 18 keys are cycled in turn: typing up to "zhang" and back down to "z", then an empty
    // key, then the same for the second word.
    static const QStringList keys = {u"z"_s, u"zh"_s, u"zha"_s, u"zhan"_s, u"zhang"_s, u"zhan"_s, u"zha"_s,
                                     u"zh"_s, u"z"_s, QString(), u"l"_s, u"li"_s, u"lig"_s, u"ligg"_s,
                                     u"lig"_s, u"li"_s, u"l"_s, QString()};
    return keys;
}

void BM_CustomerSearch(benchmark::State& state) {
    qv::platform::SetProgramFolder(Folder().path());
    qv::OrderFrame frame;
    qv::FlexGrid& g = *frame.ListCustomer;
    const QStringList names = CustomerNames();
    // Row 0 is the header, so row r shows names[r - 1] in column 2, and the grid needs Customers +
    // 1 rows.
    g.SetVirtualCells([&](int row, int col) { return col == 2 && row >= 1 ? names[row - 1] : QString(); });
    g.SetCols(3);
    g.SetRows(Customers + 1);
    g.SetCellTag(0, 2, u"F221"_s);
    g.SetCellText(0, 2, u"客户名称"_s);
    frame.PrepareCustomerSearch();
    frame.resize(500, 800);
    frame.show(); // a shown list repaints what changes, as the user's does
    size_t k = 0;
    for (auto _ : state) {
        // k++ % 18 picks the key; for example, the 21st call (k = 20) searches Keys()[2], "zha".
        frame.SearchCustomers(Keys()[static_cast<int>(k++ % Keys().size())]);
    }
    state.counters["customers"] = Customers;
}
BENCHMARK(BM_CustomerSearch)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ContainsLoop(benchmark::State& state) {
    const QStringList names = CustomerNames();
    QStringList haystacks;
    // The frame's own search texts: name, initials and full pinyin in small letters.
    for (const QString& n : names)
        haystacks << (n + qv::GetPinYinByTable(n, true, QString()) + qv::GetPinYinByTable(n, false, QString())).toLower();
    // One flag per customer, rewritten on every turn.
    QVector<qint8> shown(haystacks.size());
    size_t k = 0;
    for (auto _ : state) {
        const QString needle = Keys()[static_cast<int>(k++ % Keys().size())].toLower();
        for (int i = 0; i < haystacks.size(); ++i)
            shown[i] = needle.isEmpty() ? 1 : haystacks[i].contains(needle);
        // The flags are never read afterwards; this keeps their writes from being optimised away.
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_ContainsLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- Loading 100,000 products -------------------------------------------------------------------

bool ManyProducts() {
    // The connection is checked first on every call, but the 100,000-row insert runs only once per
    // process, and a failed insert stays failed. The inserted IDs run from 1001 to 101000.
    if (!Connected())
        return false;
    static const bool ok = [] {
        return qv::test::OrderTestSql(
            u"insert into tabDIYTable52 select 1000 + g, 'P' || g, '名片', '产品' || g, '规格' || g, g, '盒', "
            u"'K1', '按数量', 'mm', 'Unit_SL_001', 1, 'mm', NULL from generate_series(1, "_s +
            QString::number(Products) + u") g"_s);
    }();
    return ok;
}

void BM_LoadTableIntoGrid(benchmark::State& state) {
    if (!ManyProducts()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    qv::FlexGrid grid;
    grid.resize(600, 400);
    qv::OrderRecordset rs;
    // The grid asks the recordset for each cell it shows, through GetRecordCellText, instead of
    // holding the texts itself. rs must therefore live as long as the grid.
    grid.SetVirtualCells([&](int row, int col) {
        QString text;
        bool handled = false;
        qv::GetRecordCellText(rs, grid, row, col, text, handled);
        return text;
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::LoadTableIntoGrid(rs, u"tabDIYTable52"_s, grid));
    }
    // Taken from the recordset after the last load.
    state.counters["rows"] = rs.RecordCount();
}
BENCHMARK(BM_LoadTableIntoGrid)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_QueryReadEveryRow(benchmark::State& state) {
    if (!ManyProducts()) {
        state.SkipWithError("no private PostgreSQL");
        return;
    }
    int rows = 0;
    for (auto _ : state)
        rows = qv::bench::ReadEveryRow(qv::SQLConnection(), u"SELECT * FROM tabDIYTable52 Order By ID"_s);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryReadEveryRow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // The cleanup closes the SQL connection once the benchmarks have run.
    return qv::bench::RunOffscreen<QApplication>(argc, argv, nullptr, [] { qv::CloseSqlConnection(); });
}
