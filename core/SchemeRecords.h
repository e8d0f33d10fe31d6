#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// One interval scheme: up to ten zones, each a name and a number-list text of reds.
struct ComAreaFilter
{
    QString Name;
    int aCount = 0;
    std::array<QString, 10> aName;
    std::array<QString, 10> aNo;
};

// One row/column matrix scheme: the column and row of every red 1..33 (index 0 unused; 0 = not placed).
struct HLTFilter
{
    QString Name;
    int ColCount = 0;
    int RowCount = 0;
    std::array<int, 34> Col{};
    std::array<int, 34> Row{};
};

// Where a list of interval schemes reads its schemes from when they are first used: the file's text, kept
// with the names that the list is shown by. Scheme k (0-based) is entry k + 1 of the list.
class AreaSchemeSource
{
public:
    virtual ~AreaSchemeSource() = default;
    virtual const QStringList& names() const = 0;
    // The whole record; may be called from several threads at once.
    virtual ComAreaFilter read(size_t k) const = 0;
};

// The interval schemes, entry 0 empty, used as a vector of records. A list loaded from a file holds each
// scheme's name at once and the rest of it as the file's text, read into a record when the scheme is first
// used: a file of many schemes costs little before its schemes are looked at. Reading through const access
// is safe from several threads; changing the list is not, while others read it.
class AreaSchemeList
{
public:
    AreaSchemeList();
    AreaSchemeList(std::initializer_list<ComAreaFilter> schemes);
    AreaSchemeList(const std::vector<ComAreaFilter>& schemes);
    // The schemes of a source after the empty entry 0.
    explicit AreaSchemeList(std::shared_ptr<const AreaSchemeSource> source);
    AreaSchemeList(const AreaSchemeList& other);
    AreaSchemeList(AreaSchemeList&& other) noexcept;
    AreaSchemeList& operator=(const AreaSchemeList& other);
    AreaSchemeList& operator=(AreaSchemeList&& other) noexcept;
    ~AreaSchemeList();

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const ComAreaFilter& operator[](size_t n) const;
    ComAreaFilter& operator[](size_t n);
    const ComAreaFilter& at(size_t n) const;
    // The name alone, without reading the rest of the scheme.
    const QString& name(size_t n) const;
    // The names of entries 1.., in order.
    QStringList names() const;

    void push_back(const ComAreaFilter& scheme);
    void erase(size_t n);
    void resize(size_t count);

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ComAreaFilter;
        using difference_type = std::ptrdiff_t;
        using pointer = const ComAreaFilter*;
        using reference = const ComAreaFilter&;
        const_iterator() = default;
        const_iterator(const AreaSchemeList* list, size_t n) : m_list(list), m_n(n) {}
        reference operator*() const { return (*m_list)[m_n]; }
        pointer operator->() const { return &(*m_list)[m_n]; }
        const_iterator& operator++() { ++m_n; return *this; }
        const_iterator operator++(int) { const_iterator before = *this; ++m_n; return before; }
        const_iterator& operator--() { --m_n; return *this; }
        const_iterator& operator+=(difference_type d) { m_n = size_t(difference_type(m_n) + d); return *this; }
        const_iterator operator+(difference_type d) const { const_iterator i = *this; return i += d; }
        difference_type operator-(const const_iterator& other) const { return difference_type(m_n) - difference_type(other.m_n); }
        bool operator==(const const_iterator& other) const { return m_n == other.m_n; }
        bool operator!=(const const_iterator& other) const { return m_n != other.m_n; }

    private:
        const AreaSchemeList* m_list = nullptr;
        size_t m_n = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    static constexpr uint32_t NoSource = UINT32_MAX;
    // A scheme given as a record, or one of the source's that is read when first used (the record is then
    // set once, by whichever thread reads it first).
    struct Entry
    {
        mutable std::atomic<ComAreaFilter*> record{nullptr};
        uint32_t source = NoSource;
        Entry() = default;
        explicit Entry(uint32_t k) : source(k) {}
        explicit Entry(const ComAreaFilter& scheme) : record(new ComAreaFilter(scheme)) {}
        Entry(const Entry& other);
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&& other) noexcept;
        Entry& operator=(const Entry& other) = delete;
        ~Entry();
    };
    const ComAreaFilter& recordOf(const Entry& entry) const;

    std::vector<Entry> m_entries;
    std::shared_ptr<const AreaSchemeSource> m_source;
    // The entries are still the source's schemes in its order, with their names as read.
    bool m_sourceNames = false;
};

// The loaded user schemes. Entry 0 of AreaSchemes and MatrixSchemes holds no scheme.
struct UserSchemes
{
    AreaSchemeList AreaSchemes;
    std::vector<HLTFilter> MatrixSchemes{HLTFilter()};
    QStringList Expressions;
    QStringList ExpressionNames;
    // The place (0-based) among the expression file's entries that each expression was read from: the lists leave
    // out an entry the file holds longer than a read gives. Empty when the lists were not read from a file.
    std::vector<int> ExpressionEntries;
};
