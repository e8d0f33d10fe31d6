/*
 * Implements the lazily read scheme list. Each Entry owns at most one heap record through an
 * atomic pointer, set either from a given scheme or, on first access, from the source by its
 * index. Copies duplicate only the records already read and share the source. A move leaves the
 * other list with the empty entry 0 alone. Every mutating call clears m_sourceNames, and names()
 * then builds its list from the entries.
 */
#include "core/SchemeRecords.h"

#include <stdexcept>

AreaSchemeList::Entry::Entry(const Entry& other) : source(other.source)
{
    // Only a record already read is duplicated; an unread entry stays unread in the copy and keeps
    // its source index.
    if (const ComAreaFilter* scheme = other.record.load(std::memory_order_acquire))
        record.store(new ComAreaFilter(*scheme), std::memory_order_relaxed);
}

AreaSchemeList::Entry::Entry(Entry&& other) noexcept
    : record(other.record.exchange(nullptr, std::memory_order_acq_rel)), source(other.source)
{
}

AreaSchemeList::Entry& AreaSchemeList::Entry::operator=(Entry&& other) noexcept
{
    if (this != &other) {
        // The other entry's pointer is taken and swapped in first, and only then is this entry's
        // old record deleted, so no record ends up owned by two entries.
        delete record.exchange(other.record.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_acq_rel);
        source = other.source;
    }
    return *this;
}

AreaSchemeList::Entry::~Entry()
{
    delete record.load(std::memory_order_acquire);
}

AreaSchemeList::AreaSchemeList()
{
    m_entries.emplace_back(ComAreaFilter());
}

AreaSchemeList::AreaSchemeList(std::initializer_list<ComAreaFilter> schemes)
{
    m_entries.reserve(schemes.size());
    for (const ComAreaFilter& scheme : schemes)
        m_entries.emplace_back(scheme);
}

AreaSchemeList::AreaSchemeList(const std::vector<ComAreaFilter>& schemes)
{
    m_entries.reserve(schemes.size());
    for (const ComAreaFilter& scheme : schemes)
        m_entries.emplace_back(scheme);
}

AreaSchemeList::AreaSchemeList(std::shared_ptr<const AreaSchemeSource> source)
    : m_source(std::move(source)), m_sourceNames(true)
{
    const qsizetype count = m_source ? m_source->names().size() : 0;
    m_entries.reserve(size_t(count) + 1);
    m_entries.emplace_back(ComAreaFilter());
    for (qsizetype k = 0; k < count; ++k)
        m_entries.emplace_back(uint32_t(k));
}

AreaSchemeList::AreaSchemeList(const AreaSchemeList& other)
    : m_entries(other.m_entries), m_source(other.m_source), m_sourceNames(other.m_sourceNames)
{
}

AreaSchemeList::AreaSchemeList(AreaSchemeList&& other) noexcept
    : m_entries(std::move(other.m_entries)), m_source(std::move(other.m_source)), m_sourceNames(other.m_sourceNames)
{
    // The moved-from list is put back in the default state: one empty entry and no source names.
    other.m_entries.clear();
    other.m_entries.emplace_back(ComAreaFilter());
    other.m_sourceNames = false;
}

AreaSchemeList& AreaSchemeList::operator=(const AreaSchemeList& other)
{
    if (this != &other) {
        // Copy first, then move: a throw during the copy leaves this list as it was.
        AreaSchemeList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AreaSchemeList& AreaSchemeList::operator=(AreaSchemeList&& other) noexcept
{
    if (this != &other) {
        m_entries = std::move(other.m_entries);
        m_source = std::move(other.m_source);
        m_sourceNames = other.m_sourceNames;
        other.m_entries.clear();
        other.m_entries.emplace_back(ComAreaFilter());
        other.m_sourceNames = false;
    }
    return *this;
}

AreaSchemeList::~AreaSchemeList() = default;

const ComAreaFilter& AreaSchemeList::recordOf(const Entry& entry) const
{
    if (const ComAreaFilter* scheme = entry.record.load(std::memory_order_acquire))
        return *scheme;
    // The record is read from the source without a lock and then published by compare-exchange.
    auto* scheme = new ComAreaFilter(m_source->read(entry.source));
    ComAreaFilter* expected = nullptr;
    // Another thread may have read it meanwhile: the first record set stays, both are the same.
    if (!entry.record.compare_exchange_strong(expected, scheme, std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
        delete scheme;
        // After a lost race, expected holds the winner's pointer, and every reader returns that
        // record.
        return *expected;
    }
    return *scheme;
}

const ComAreaFilter& AreaSchemeList::operator[](size_t n) const
{
    return recordOf(m_entries[n]);
}

ComAreaFilter& AreaSchemeList::operator[](size_t n)
{
    // The caller may change the name too.
    m_sourceNames = false;
    // recordOf fills an unread entry first, so the caller's changes land in the record that later
    // reads return.
    return const_cast<ComAreaFilter&>(recordOf(m_entries[n]));
}

const ComAreaFilter& AreaSchemeList::at(size_t n) const
{
    if (n >= m_entries.size())
        throw std::out_of_range("AreaSchemeList::at");
    return (*this)[n];
}

const QString& AreaSchemeList::name(size_t n) const
{
    const Entry& entry = m_entries[n];
    // A record that is read or given answers with its own name, which operator[] may have changed;
    // an unread entry takes its name from the source's list by its index.
    if (const ComAreaFilter* scheme = entry.record.load(std::memory_order_acquire))
        return scheme->Name;
    return m_source->names()[qsizetype(entry.source)];
}

QStringList AreaSchemeList::names() const
{
    // While the entries still match the source, its list is returned whole; otherwise the names
    // are gathered from entry 1 on, skipping the empty entry 0.
    if (m_sourceNames)
        return m_source->names();
    QStringList list;
    list.reserve(qsizetype(m_entries.size()) - 1);
    for (size_t n = 1; n < m_entries.size(); ++n)
        list.append(name(n));
    return list;
}

void AreaSchemeList::push_back(const ComAreaFilter& scheme)
{
    m_entries.emplace_back(scheme);
    m_sourceNames = false;
}

void AreaSchemeList::erase(size_t n)
{
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(n));
    m_sourceNames = false;
}

void AreaSchemeList::resize(size_t count)
{
    // Shrinking deletes the trailing entries with their records, and growing appends empty
    // schemes.
    if (count < m_entries.size()) {
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(count), m_entries.end());
    } else {
        m_entries.reserve(count);
        while (m_entries.size() < count)
            m_entries.emplace_back(ComAreaFilter());
    }
    m_sourceNames = false;
}
