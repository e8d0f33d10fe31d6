#pragma once

#include <QtGlobal>

// The process's peak resident memory from the moment the object is made: the kernel's peak is reset then
// (Linux: /proc/self/clear_refs), so that what an operation needs at most can be compared with a bound.
// Unavailable (growth() gives -1) where the kernel does not offer it, and under AddressSanitizer, whose
// shadow memory and quarantine make resident memory say nothing about the program's own.
class PeakMemory
{
public:
    PeakMemory();
    // Bytes the peak rose above the resident memory at the start; -1 when unavailable.
    qint64 growth() const;

private:
    qint64 m_start = -1;
};
