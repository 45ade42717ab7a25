#pragma once
// The values the JSON reader makes and the writer takes: nothing, null, a Boolean, an
// exact decimal number, a text, a date, a map (an ordered dictionary) or a list.
// Maps and lists are shared objects, as the system passes them by reference: copying
// a value that holds one copies the reference.
#include "common/JsonDecimal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <variant>

namespace qv {

class JsonMap;
class JsonList;

class JsonValue {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Date, Map, List };

    JsonValue() = default; // nothing
    static JsonValue Null();
    explicit JsonValue(bool b) : m_v(b) {}
    explicit JsonValue(const JsonDecimal& d) : m_v(d) {}
    explicit JsonValue(const QString& s) : m_v(s) {}
    explicit JsonValue(const QDateTime& t) : m_v(t) {}
    explicit JsonValue(std::shared_ptr<JsonMap> m) : m_v(std::move(m)) {}
    explicit JsonValue(std::shared_ptr<JsonList> l) : m_v(std::move(l)) {}

    Kind kind() const { return Kind(m_v.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isList() const { return kind() == Kind::List; }

    // Each answers the value of its kind, or a blank one (false, 0, "", null pointer).
    bool toBool() const;
    JsonDecimal toDecimal() const;
    QDateTime toDateTime() const;
    std::shared_ptr<JsonMap> toMap() const;
    std::shared_ptr<JsonList> toList() const;

    // The value as a caller reads it into a text: texts as they are, numbers in plain
    // decimal notation, "True"/"False", dates as toString writes them without quotes;
    // nothing, null, maps and lists give "".
    QString toText() const;

private:
    friend void releaseNested(JsonValue& v);
    struct NullTag {};
    std::variant<std::monostate, NullTag, bool, JsonDecimal, QString, QDateTime, std::shared_ptr<JsonMap>,
                 std::shared_ptr<JsonList>>
        m_v;
};

// Members keep their insertion order; keys are unique and compared case-sensitively.
class JsonMap {
public:
    using Member = std::pair<QString, JsonValue>;
    JsonMap() = default;
    JsonMap(const JsonMap&) = default;
    JsonMap& operator=(const JsonMap&) = default;
    // Releases nested maps and lists without recursion.
    ~JsonMap();

    qsizetype Count() const { return m_members.size(); }
    bool Exists(const QString& key) const { return indexOf(key) >= 0; }
    // Adds a member; false (and no change) when the key is already there.
    bool Add(QString key, JsonValue value);
    // The member's value; nothing when there is no such key.
    JsonValue Item(const QString& key) const;

    const QList<Member>& Members() const { return m_members; }
    QList<Member>::const_iterator begin() const { return m_members.cbegin(); }
    QList<Member>::const_iterator end() const { return m_members.cend(); }

private:
    qsizetype indexOf(const QString& key) const;
    friend void releaseNested(JsonValue& v);
    QList<Member> m_members;
    // Small maps are searched in place; larger ones keep an index.
    QHash<QString, qsizetype> m_index;
};

// Items are counted from 1, as the system counts them.
class JsonList {
public:
    JsonList() = default;
    JsonList(const JsonList&) = default;
    JsonList& operator=(const JsonList&) = default;
    // Releases nested maps and lists without recursion.
    ~JsonList();
    qsizetype Count() const { return m_items.size(); }
    void Add(JsonValue value) { m_items.append(std::move(value)); }
    // Item 1 .. Count; nothing outside that range.
    JsonValue Item(qsizetype oneBased) const;

    const QList<JsonValue>& Items() const { return m_items; }
    QList<JsonValue>::const_iterator begin() const { return m_items.cbegin(); }
    QList<JsonValue>::const_iterator end() const { return m_items.cend(); }

private:
    friend void releaseNested(JsonValue& v);
    QList<JsonValue> m_items;
};

// Empties v; a map or list that v alone holds is taken apart level by level, so that a
// value nested a million deep is freed without a million nested destructor calls.
void releaseNested(JsonValue& v);

// The text a date is written as (the system wrote its platform's general date form).
QString JsonDateText(const QDateTime& t);

} // namespace qv
