#pragma once
// The pages of a document in order, held with a gap where the last page came or went:
// putting pages in or taking them out moves only the pages between that place and the
// last one, so a tool that deletes or inserts pages one after another while it walks
// through the document pays for its steps, not for all the pages behind each (a vector
// moved every later page each time: deleting the blank ones of 10,000 pages, last to
// first, moved tens of millions of handles). Reading a page by its index costs one
// comparison more than in a vector.
#include <algorithm>
#include <compare>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace qv::draw::internal {

struct PageNode;

class PageList {
public:
    using value_type = std::shared_ptr<PageNode>;

    template <bool Const> class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = PageList::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using List = std::conditional_t<Const, const PageList, PageList>;

        Iter() = default;
        Iter(List* list, size_t i) : m_list(list), m_i(i) {}
        operator Iter<true>() const requires(!Const) { return {m_list, m_i}; }

        reference operator*() const { return (*m_list)[m_i]; }
        pointer operator->() const { return &(*m_list)[m_i]; }
        reference operator[](difference_type n) const { return (*m_list)[size_t(difference_type(m_i) + n)]; }
        Iter& operator++() { return ++m_i, *this; }
        Iter& operator--() { return --m_i, *this; }
        Iter operator++(int) { Iter t = *this; ++m_i; return t; }
        Iter operator--(int) { Iter t = *this; --m_i; return t; }
        Iter& operator+=(difference_type n) { return m_i = size_t(difference_type(m_i) + n), *this; }
        Iter& operator-=(difference_type n) { return *this += -n; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) { return difference_type(a.m_i) - difference_type(b.m_i); }
        friend bool operator==(const Iter& a, const Iter& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.m_i <=> b.m_i; }
        size_t index() const { return m_i; }

    private:
        List* m_list = nullptr;
        size_t m_i = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    PageList() = default;
    PageList& operator=(const std::vector<value_type>& pages) {
        m_items = pages;
        m_gapStart = m_gapEnd = m_items.size();
        return *this;
    }

    size_t size() const { return m_items.size() - (m_gapEnd - m_gapStart); }
    bool empty() const { return size() == 0; }
    value_type& operator[](size_t i) { return m_items[i < m_gapStart ? i : i + (m_gapEnd - m_gapStart)]; }
    const value_type& operator[](size_t i) const { return m_items[i < m_gapStart ? i : i + (m_gapEnd - m_gapStart)]; }
    value_type& front() { return (*this)[0]; }
    value_type& back() { return (*this)[size() - 1]; }
    const value_type& front() const { return (*this)[0]; }
    const value_type& back() const { return (*this)[size() - 1]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(value_type page) { insert(end(), std::move(page)); }
    template <class It> iterator insert(const_iterator at, It first, It last) {
        const size_t i = at.index(), n = size_t(std::distance(first, last));
        moveGapTo(i);
        if (m_gapEnd - m_gapStart < n) widen(n);
        for (; first != last; ++first) m_items[m_gapStart++] = *first;
        return {this, i};
    }
    iterator insert(const_iterator at, value_type page) {
        const value_type one[1] = {std::move(page)};
        return insert(at, one, one + 1);
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const size_t from = first.index(), to = last.index();
        moveGapTo(to);
        for (size_t i = from; i < to; ++i) m_items[i].reset();
        m_gapStart = from;
        return {this, from};
    }

private:
    std::vector<value_type> m_items; // [0, gapStart) pages, [gapStart, gapEnd) empty, the rest pages
    size_t m_gapStart = 0, m_gapEnd = 0;

    void moveGapTo(size_t i) {
        if (i < m_gapStart) {
            for (size_t k = m_gapStart; k > i; --k) m_items[--m_gapEnd] = std::move(m_items[k - 1]);
        } else {
            for (size_t k = m_gapStart; k < i; ++k) m_items[k] = std::move(m_items[m_gapEnd++]);
        }
        m_gapStart = i;
    }
    // Room for n more in the gap.
    void widen(size_t n) {
        const size_t grow = n + std::max<size_t>(16, size());
        std::vector<value_type> items(m_items.size() + grow);
        for (size_t k = 0; k < m_gapStart; ++k) items[k] = std::move(m_items[k]);
        for (size_t k = m_gapEnd; k < m_items.size(); ++k) items[k + grow] = std::move(m_items[k]);
        m_gapEnd += grow;
        m_items = std::move(items);
    }
};

} // namespace qv::draw::internal
