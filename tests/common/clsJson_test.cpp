// The lenient JSON reader: trees, error texts, exact decimals, the nesting limit, and
// toString.
#include "common/clsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// Reads a UTF-8 literal into a QString, so the Chinese cases reach the parser intact.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

struct ParseCase {
    const char* input;
    // An empty tree means Parse answered an empty value, which toString writes as the empty
    // string.
    const char* tree;   // toString of what Parse answered ("" for nothing)
    const char* errors; // the error text
};

// Uses a new reader for each case so errors from earlier cases cannot leak in; it compares both
// the written-back tree and the full error text.
void expectCase(const ParseCase& c) {
    SCOPED_TRACE(c.input);
    clsJson json;
    const JsonValue v = json.Parse(S(c.input));
    EXPECT_EQ(json.toString(v), S(c.tree));
    EXPECT_EQ(json.GetParserErrors(), S(c.errors));
}
} // namespace

TEST(clsJson, LenientInputsReadLikeThePlainForm) {
    const ParseCase cases[] = {
        {"{a:1 'b':'x' /* c */ ,, \"c\":[1 2]}", R"({"a":1,"b":"x","c":[1,2]})", ""},
        {"{\"my key\":1}", R"({"mykey":1})", ""},
        {"// first line\n{\"a\":1}", R"({"a":1})", ""},
        {"[1,,,2,]", "[1,2]", ""},
        {"( [1] )", "[1]", ""},
        {"[1 /* a\n b */ 2]", "[1,2]", ""},
        {"{\"a\":1 // note, \"b\":2\n}", R"({"a":1,"b":2})", ""},
        {"{\"k:x\":1}", R"({"k:x":1})", ""},
        {"{ \"a\" : { \"b\" : [ { \"c\" : null } ] } }", R"({"a":{"b":[{"c":null}]}})", ""},
        {"{\"t\":true,\"f\":false,\"n\":null}", R"({"t":true,"f":false,"n":null})", ""},
        {"['a' \"b\"]", R"(["a","b"])", ""},
        {"{\"a\":'say \"hi\"'}", R"({"a":"say "hi""})", ""},
        {"{}", "{}", ""},
        {"[]", "[]", ""},
        {"\t\r\n [ ]", "[]", ""},
    };
    for (const ParseCase& c : cases)
        expectCase(c);
}

TEST(clsJson, EscapesInTexts) {
    clsJson json;
    // An unknown escape such as \q gives the letter itself, \/ gives '/', and \' inside a
    // single-quoted text gives a quote.
    const auto map = json.Parse(S(R"({"a":"x\u4e2dy\/z\q","b":"\"\\\b\f\n\r\t'","c":"\u41zzB","d":'\'s'})")).toMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Item(S("a")).toText(), S("x中y/zq"));
    EXPECT_EQ(map->Item(S("b")).toText(), S("\"\\\b\f\n\r\t'"));
    // \u takes what is hexadecimal of its four characters and steps past all four.
    EXPECT_EQ(map->Item(S("c")).toText(), S("AB"));
    EXPECT_EQ(map->Item(S("d")).toText(), S("'s"));
    EXPECT_EQ(json.GetParserErrors(), QString());
}

// Only an object or a list is taken at the top. Each error except "Invalid JSON" ends in "\r\n",
// and what was read before the error stays in the tree. Positions count from 1: in {"a":tru} the
// 't' is the sixth character. A missing bracket quotes at most the last 20 characters of the
// input, so the 29-character list keeps only "hijklmnopqrstuvwxyz" and its quote.
TEST(clsJson, ErrorTexts) {
    const ParseCase cases[] = {
        {"123", "", "Invalid JSON"},
        {"", "", "Invalid JSON"},
        {"   // only a comment", "", "Invalid JSON"},
        {"\"text\"", "", "Invalid JSON"},
        // A duplicate key ends the object; the members before it stay.
        {R"({"a":1,"b":2,"a":3,"c":4})", R"({"a":1,"b":2})",
         "This key is already associated with an element of this collection: a\r\n"},
        {R"({"a":1-2,"b":3})", "{}", "Type mismatch: a\r\n"},
        {"[5, 1-2, 3]", "[5]", "Type mismatch: , 3]\r\n"},
        {"[1e30]", "[]", "Overflow: ]\r\n"},
        {R"({"a":})", "{}", "Type mismatch: a\r\n"},
        {R"({"a":1)", R"({"a":1})", "Missing '}': {\"a\":1\r\n"},
        {"[1,2", "[1,2]", "Missing ']': [1,2\r\n"},
        {R"(["abcdefghijklmnopqrstuvwxyz")", R"(["abcdefghijklmnopqrstuvwxyz"])",
         "Missing ']': hijklmnopqrstuvwxyz\"\r\n"},
        {R"({"a" "b"})", R"({"a":"b"})", "Invalid Key at position 6 : a\r\n"},
        {R"({"a":tru})", R"({"a":false})",
         "Invalid Boolean at position 6 : tru}\r\nType mismatch: tru}\r\n"},
        // A misspelt null is nothing; the list ends there instead of reading it forever.
        {"[nul, 1]", "[]", "Invalid null value at position 2 : nul, 1]\r\n"},
        {"[1, fals]", "[1,false]", "Invalid Boolean at position 5 : fals]\r\n"},
    };
    for (const ParseCase& c : cases)
        expectCase(c);
}

TEST(clsJson, DuplicateFoundInALargeObjectToo) {
    QString text = S("{");
    for (int i = 0; i < 20; ++i)
        text += S("\"k%1\":%1,").arg(i);
    // k13 comes back with 0, so the stored 13 shows that the first value stays and that z after
    // the duplicate is never read.
    text += S("\"k13\":0,\"z\":1}");
    clsJson json;
    const auto map = json.Parse(text).toMap();
    ASSERT_TRUE(map);
    // That is k0 to k19; the duplicate adds nothing.
    EXPECT_EQ(map->Count(), 20);
    EXPECT_EQ(map->Item(S("k13")).toText(), S("13"));
    EXPECT_FALSE(map->Exists(S("z")));
    EXPECT_TRUE(json.GetParserErrors().endsWith(S(": k13\r\n")));
}

// The last digit kept is rounded half to even: a 5 after a 0 at the 28th place rounds down to 0,
// while the 5 in 0.00…015 rounds the 1 up to 2.
TEST(clsJson, DecimalsRoundTripExactly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0.1", "0.1"},
        {"-0", "0"},
        {"1.50", "1.5"},
        {"1e3", "1000"},
        {"2.5E-3", "0.0025"},
        {"+7", "7"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"1234567890.123456789012345678", "1234567890.123456789012345678"},
        {"3.14159265358979323846264338", "3.14159265358979323846264338"},
        // Beyond what the type holds: rounded half to even at the last digit kept.
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
        {"0.00000000000000000000000000005", "0"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"123456789012345678901234567890e-2", "1234567890123456789012345678.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        clsJson json;
        // Each number is wrapped in a list because a bare number at the top is refused.
        const JsonValue v = json.Parse(S("[") + S(c.in) + S("]"));
        EXPECT_EQ(json.GetParserErrors(), QString());
        EXPECT_EQ(json.toString(v), S("[") + S(c.out) + S("]"));
        // What toString wrote reads back to the same value.
        clsJson again;
        const auto list = again.Parse(json.toString(v)).toList();
        ASSERT_TRUE(list);
        // Compares the decimals themselves rather than their text; a list's Item counts from 1.
        EXPECT_TRUE(list->Item(1).toDecimal() == v.toList()->Item(1).toDecimal());
    }
}

TEST(clsJson, NumbersThatAreNoNumbers) {
    // Each malformed run leaves the list empty and reports a type mismatch rather than reading
    // part of the run.
    for (const char* run : {"1-2", "-", ".", "1e", "1e+", "--1", "1.2.3", "e5", "+", "1e5e5", "1.e"}) {
        SCOPED_TRACE(run);
        clsJson json;
        const JsonValue v = json.Parse(S("[") + S(run) + S("]"));
        EXPECT_EQ(json.toString(v), S("[]"));
        EXPECT_TRUE(json.GetParserErrors().startsWith(S("Type mismatch: "))) << json.GetParserErrors().toStdString();
    }
    // Too large for the decimal type: 1e29 has one digit more than the longest value read above,
    // and the second run is one above it.
    for (const char* run : {"1e29", "79228162514264337593543950336", "-1E+40"}) {
        SCOPED_TRACE(run);
        clsJson json;
        json.Parse(S("[") + S(run) + S("]"));
        EXPECT_TRUE(json.GetParserErrors().startsWith(S("Overflow: ")));
    }
}

TEST(clsJson, DeepNestingIsRefused) {
    const int limit = clsJson::MaxDepth;
    // Builds depth opening marks, then the inner text, then depth closing marks; with an empty
    // close the brackets stay unclosed.
    auto nested = [](int depth, const char* open, const char* inner, const char* close) {
        return S(open).repeated(depth) + S(inner) + S(close).repeated(depth);
    };
    clsJson json;
    // Exactly MaxDepth levels are still accepted without error.
    EXPECT_TRUE(json.Parse(nested(limit, "[", "1", "]")).isList());
    EXPECT_EQ(json.GetParserErrors(), QString());

    // One level past the limit, and 200000 levels of unclosed lists or nested objects, must all be
    // refused rather than read down to the bottom.
    for (const QString& deep : {nested(limit + 1, "[", "1", "]"), nested(200000, "[", "", ""),
                                nested(200000, "{\"a\":", "1", "}")}) {
        clsJson j;
        EXPECT_TRUE(j.Parse(deep).isEmpty());
        EXPECT_TRUE(j.GetParserErrors().contains(S("Nesting deeper than"))) << j.GetParserErrors().left(80).toStdString();
    }
}

// Values built through the API: the writer keeps the reader's limit, and any depth is
// released without running out of stack.
TEST(clsJson, TheWriterKeepsTheReadersNestingLimit) {
    // Builds depth nested lists whose innermost holds "x", through the API rather than through the
    // reader.
    auto chain = [](int depth) {
        auto top = std::make_shared<JsonList>();
        auto cur = top;
        for (int i = 1; i < depth; ++i) {
            auto inner = std::make_shared<JsonList>();
            cur->Add(JsonValue(inner));
            cur = inner;
        }
        cur->Add(JsonValue(S("x")));
        return JsonValue(top);
    };
    clsJson json;
    const QString atLimit = json.toString(chain(clsJson::MaxDepth));
    EXPECT_EQ(atLimit, S("[").repeated(clsJson::MaxDepth) + S("\"x\"") + S("]").repeated(clsJson::MaxDepth));
    EXPECT_TRUE(json.Parse(atLimit).isList());

    for (int depth : {clsJson::MaxDepth + 1, 100000}) {
        clsJson j;
        // The writer gives up on a value deeper than the limit, writes nothing, and reports the
        // nesting error through GetParserErrors.
        EXPECT_EQ(j.toString(chain(depth)), QString());
        EXPECT_TRUE(j.GetParserErrors().contains(S("Nesting deeper than 512")));
    }
    { JsonValue deep = chain(1000000); }
    // A shared inner level outlives the release of its outer ones.
    JsonValue outer = chain(3);
    // Item(1) shares the second level, so dropping outer must keep that level and the one below it
    // alive.
    JsonValue inner = outer.toList()->Item(1);
    outer = JsonValue();
    EXPECT_EQ(json.toString(inner), S("[[\"x\"]]"));
}

// Every Parse starts from an empty error text, and ClearParserErrors empties it as well.
TEST(clsJson, ParseClearsTheErrorsOfTheLastRead) {
    clsJson json;
    json.Parse(S("1"));
    EXPECT_EQ(json.GetParserErrors(), S("Invalid JSON"));
    json.Parse(S("[1]"));
    EXPECT_EQ(json.GetParserErrors(), QString());
    json.Parse(S("1"));
    json.ClearParserErrors();
    EXPECT_EQ(json.GetParserErrors(), QString());
}

TEST(clsJson, ToStringWritesEveryKind) {
    clsJson json;
    auto map = std::make_shared<JsonMap>();
    map->Add(S("words"), JsonValue(S("a \"quoted\" word")));
    map->Add(S("n"), JsonValue(JsonDecimal::FromInt64(-42)));
    map->Add(S("when"), JsonValue(QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9))));
    map->Add(S("none"), JsonValue());
    map->Add(S("null"), JsonValue::Null());
    auto list = std::make_shared<JsonList>();
    list->Add(JsonValue(JsonDecimal::FromInt64(1)));
    list->Add(JsonValue(JsonDecimal::FromInt64(2)));
    auto inner = std::make_shared<JsonList>();
    inner->Add(JsonValue(true));
    list->Add(JsonValue(inner));
    map->Add(S("list"), JsonValue(list));

    // Texts are written without escaping, a date and time as year/month/day with no leading zero
    // and minutes and seconds with two digits, an empty value as nothing at all after the colon,
    // and Null as null.
    EXPECT_EQ(json.toString(JsonValue(map)),
              S(R"({"words":"a "quoted" word","n":-42,"when":"2024/1/5 7:08:09","none":,"null":null,"list":[1,2,[true]]})"));
    EXPECT_EQ(json.toString(JsonValue()), QString());
    EXPECT_EQ(json.toString(JsonValue(S("x"))), S("\"x\""));
}

TEST(clsJson, NumbersAreWrittenWithAPointWhateverTheLocale) {
    const QLocale saved;
    // A German default locale would use a decimal comma; the written numbers must keep the point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsJson json;
    EXPECT_EQ(json.toString(json.Parse(S("[0.5, 1234.25]"))), S("[0.5,1234.25]"));
    // Restores the locale for later tests; EXPECT does not leave the test, so this line still runs
    // after a failure.
    QLocale::setDefault(saved);
}

TEST(clsJson, EncodeEscapes) {
    EXPECT_EQ(clsJson::Encode(S("a\"b\\c/d")), S("a\\\"b\\\\c\\/d"));
    EXPECT_EQ(clsJson::Encode(S("\b\f\n\r\t")), S("\\b\\f\\n\\r\\t"));
    EXPECT_EQ(clsJson::Encode(S("~ 中\x7f\x01")), S("~ \\u4E2D\\u007F\\u0001"));
}

// Documents that any JSON reader must take (keys without blanks: this reader drops
// them), checked against Qt's strict reader; and
// malformed documents that this reader also refuses (where its leniency does not reach).
namespace {
// Walks both trees together: numbers are compared as doubles, maps by size and by each key's
// value, and lists by position, with JsonList::Item counting from 1.
bool sameTree(const JsonValue& ours, const QJsonValue& qt) {
    switch (ours.kind()) {
    case JsonValue::Kind::Null: return qt.isNull();
    case JsonValue::Kind::Boolean: return qt.isBool() && qt.toBool() == ours.toBool();
    case JsonValue::Kind::Number: return qt.isDouble() && qt.toDouble() == ours.toDecimal().toDouble();
    case JsonValue::Kind::Text: return qt.isString() && qt.toString() == ours.toText();
    case JsonValue::Kind::Map: {
        const QJsonObject o = qt.toObject();
        const auto map = ours.toMap();
        if (!qt.isObject() || o.size() != map->Count())
            return false;
        for (const auto& [k, v] : *map)
            if (!o.contains(k) || !sameTree(v, o.value(k)))
                return false;
        return true;
    }
    case JsonValue::Kind::List: {
        const QJsonArray a = qt.toArray();
        const auto list = ours.toList();
        if (!qt.isArray() || a.size() != list->Count())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!sameTree(list->Item(i + 1), a.at(i)))
                return false;
        return true;
    }
    default: return false;
    }
}
} // namespace

TEST(clsJson, AcceptsWellFormedDocuments) {
    const char* documents[] = {
        R"({"Image":{"Width":800,"Height":600,"Title":"View from 15th Floor","Thumbnail":{"Url":"http://www.example.com/image/481989943","Height":125,"Width":100},"Animated":false,"IDs":[116,943,234,38793]}})",
        R"([{"precision":"zip","Latitude":37.7668,"Longitude":-122.3959,"Address":"","City":"SAN FRANCISCO","State":"CA","Zip":"94107","Country":"US"}])",
        R"([[[[[[[[[["deep"]]]]]]]]]])",
        R"({"":0,"a_b":[],"c":{}})",
        R"(["\u00e9\u4E2D\ud83d\ude00","tab\tnew\nline","\"quoted\"","back\\slash","sl\/ash"])",
        R"([0,-0,1,-1,0.5,-0.25,1e2,1E-2,1.5e+3,123456789012345])",
        "[true,false,null]",
        "\n[\r\n1\t,\n2 ]\n",
        R"({"words_result":[{"words":"中文 words: {x}"},{"words":"line 2"}],"words_result_num":2,"log_id":1234567890123456789})",
    };
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        clsJson json;
        const JsonValue ours = json.Parse(S(doc));
        EXPECT_EQ(json.GetParserErrors(), QString());
        QJsonParseError err;
        const QJsonDocument qt = QJsonDocument::fromJson(QByteArray(doc), &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError);
        // Qt's document holds either an object or an array here, since every document in this list
        // has one of them at the top.
        EXPECT_TRUE(sameTree(ours, qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array())));
    }
}

// Each document must leave some error text, whatever partial tree Parse answers.
TEST(clsJson, RefusesMalformedDocuments) {
    const char* documents[] = {
        "",   " ",  "\"a\"", "true", "null", "42",  "[1, 2",  "{\"a\":1", "[\"unterminated]",
        "[1.2.3]", "[-]", "[1e]", "[--1]", "[.]", "{\"a\":}", "[tru]", "[nulll]", "{\"a\":1,\"a\":2}",
        "[0x10]", "[Infinity]", "{\"a\" \"b\"}",
    };
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        clsJson json;
        json.Parse(S(doc));
        EXPECT_FALSE(json.GetParserErrors().isEmpty());
    }
}
