/*
 * Implements the accessors of JsonValue and the storage of JsonMap and JsonList. The accessors
 * read the variant with get_if and fall back to a blank value of the asked type, and kind() relies
 * on the variant's alternatives being declared in the same order as Kind. A map searches its
 * members one by one until it holds eight, then keeps a key-to-position hash that Add extends.
 * Destroying a map or list hands each nested container to releaseNested, which takes them apart
 * with an explicit stack.
 */
#include "common/JsonValue.h"

#include <vector>

namespace qv {

namespace {
constexpr qsizetype kIndexFrom = 8; // members before a map keeps a hash index
}

JsonValue JsonValue::Null() {
    JsonValue v;
    v.m_v = NullTag{};
    return v;
}

bool JsonValue::toBool() const {
    const bool* b = std::get_if<bool>(&m_v);
    return b && *b;
}

JsonDecimal JsonValue::toDecimal() const {
    const JsonDecimal* d = std::get_if<JsonDecimal>(&m_v);
    return d ? *d : JsonDecimal();
}

QDateTime JsonValue::toDateTime() const {
    const QDateTime* t = std::get_if<QDateTime>(&m_v);
    return t ? *t : QDateTime();
}

std::shared_ptr<JsonMap> JsonValue::toMap() const {
    const auto* m = std::get_if<std::shared_ptr<JsonMap>>(&m_v);
    return m ? *m : nullptr;
}

std::shared_ptr<JsonList> JsonValue::toList() const {
    const auto* l = std::get_if<std::shared_ptr<JsonList>>(&m_v);
    return l ? *l : nullptr;
}

QString JsonValue::toText() const {
    switch (kind()) {
    case Kind::Boolean: return toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number: return std::get<JsonDecimal>(m_v).toString();
    case Kind::Text: return std::get<QString>(m_v);
    case Kind::Date: return JsonDateText(std::get<QDateTime>(m_v));
    default: return {};
    }
}

qsizetype JsonMap::indexOf(const QString& key) const {
    if (m_members.size() >= kIndexFrom)
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < m_members.size(); ++i)
        if (m_members[i].first == key)
            return i;
    return -1;
}

bool JsonMap::Add(QString key, JsonValue value) {
    // The duplicate check comes first, so a repeated key leaves both the member list and the index
    // untouched.
    if (indexOf(key) >= 0)
        return false;
    m_members.emplaceBack(std::move(key), std::move(value));
    // On the eighth member the index is built from all members at once, and each later member is
    // added to it. This matches the size at which indexOf switches to the hash.
    if (m_members.size() == kIndexFrom) {
        m_index.reserve(kIndexFrom * 2);
        for (qsizetype i = 0; i < m_members.size(); ++i)
            m_index.insert(m_members[i].first, i);
    } else if (m_members.size() > kIndexFrom) {
        m_index.insert(m_members.back().first, m_members.size() - 1);
    }
    return true;
}

JsonValue JsonMap::Item(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? JsonValue() : m_members[i].second;
}

// Positions 1..Count map to indices 0..Count-1; zero, negative positions and positions past the
// end give an empty value.
JsonValue JsonList::Item(qsizetype oneBased) const {
    if (oneBased < 1 || oneBased > m_items.size())
        return {};
    return m_items[oneBased - 1];
}

void releaseNested(JsonValue& v) {
    std::vector<JsonValue> pending;
    pending.push_back(std::move(v));
    v = JsonValue();
    while (!pending.empty()) {
        JsonValue cur = std::move(pending.back());
        pending.pop_back();
        // Only the last holder takes a container apart; others leave it to its last holder.
        if (auto* m = std::get_if<std::shared_ptr<JsonMap>>(&cur.m_v); m && *m && m->use_count() == 1) {
            for (auto& member : (*m)->m_members)
                if (member.second.isMap() || member.second.isList())
                    pending.push_back(std::exchange(member.second, JsonValue()));
        } else if (auto* l = std::get_if<std::shared_ptr<JsonList>>(&cur.m_v); l && *l && l->use_count() == 1) {
            for (auto& item : (*l)->m_items)
                if (item.isMap() || item.isList())
                    pending.push_back(std::exchange(item, JsonValue()));
        }
        // cur is released here, holding no nested container any more.
    }
}

JsonMap::~JsonMap() {
    for (auto& member : m_members)
        if (member.second.isMap() || member.second.isList())
            releaseNested(member.second);
}

JsonList::~JsonList() {
    for (auto& item : m_items)
        if (item.isMap() || item.isList())
            releaseNested(item);
}

QString JsonDateText(const QDateTime& t) {
    // The general date form of a Chinese system: date, and the time when it is not midnight.
    if (t.time() == QTime(0, 0))
        return t.toString(QStringLiteral("yyyy/M/d"));
    return t.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

} // namespace qv
