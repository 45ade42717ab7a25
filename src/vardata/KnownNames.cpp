#include "vardata/KnownNames.h"

namespace qv::vardata {

KnownNames::KnownNames() {
    m_states.emplace_back();
}

void KnownNames::Add(const QString& name) {
    if (m_any)
        Extend(u'\0');
    m_any = true;
    for (QChar ch : name)
        Extend(ch.unicode());
}

void KnownNames::Extend(char16_t c) {
    const int cur = int(m_states.size());
    m_states.push_back({m_states[m_last].len + 1, -1, {}});
    int p = m_last;
    while (p != -1 && !m_states[p].next.contains(c)) {
        m_states[p].next[c] = cur;
        p = m_states[p].link;
    }
    if (p == -1) {
        m_states[cur].link = 0;
    } else {
        const int q = m_states[p].next[c];
        if (m_states[p].len + 1 == m_states[q].len) {
            m_states[cur].link = q;
        } else {
            const int clone = int(m_states.size());
            State copy = m_states[q];
            copy.len = m_states[p].len + 1;
            m_states.push_back(std::move(copy));
            while (p != -1) {
                auto it = m_states[p].next.find(c);
                if (it == m_states[p].next.end() || it->second != q)
                    break;
                it->second = clone;
                p = m_states[p].link;
            }
            m_states[q].link = clone;
            m_states[cur].link = clone;
        }
    }
    m_last = cur;
}

bool KnownNames::Occurs(const QString& text) const {
    if (text.isEmpty() || !m_any)
        return false;
    int s = 0;
    for (QChar ch : text) {
        const auto& next = m_states[s].next;
        auto it = next.find(ch.unicode());
        if (it == next.end())
            return false;
        s = it->second;
    }
    return true;
}

} // namespace qv::vardata
