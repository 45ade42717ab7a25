#pragma once
// The element names a template already has, asked "does this name occur anywhere within
// the names joined by NUL?" — the test that decides whether a shape keeps its own name.
// The joined text grows with every element; a suffix automaton built as it grows answers
// each question in the length of the name, so making a large template stays linear.
#include <QString>
#include <unordered_map>
#include <vector>

namespace qv::vardata {

class KnownNames {
public:
    KnownNames();
    // Appends NUL and the name to the joined text (the first name without the NUL).
    void Add(const QString& name);
    // Whether `text` occurs within the joined text; the empty text never does.
    bool Occurs(const QString& text) const;

private:
    struct State {
        int len = 0;
        int link = -1;
        std::unordered_map<char16_t, int> next;
    };
    void Extend(char16_t c);
    std::vector<State> m_states;
    int m_last = 0;
    bool m_any = false;
};

} // namespace qv::vardata
