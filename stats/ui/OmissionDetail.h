#pragma once

#include "analysis/ui/OmissionDetailOpener.h"
#include "analysis/ui/SeriesDetailOpener.h"

#include <QObject>
#include <QPointer>

class PageHost;
class TDetailIntegerFrm;

// Opens the detail window on the omission history of one ball for the distribution grids.
class OmissionDetailWindows : public QObject, public OmissionDetailOpener
{
    Q_OBJECT
public:
    OmissionDetailWindows(PageHost& host, QObject* parent = nullptr);

    void ShowOmissionDetail(int Kind, int Column) override;

    // The window opened last, while it exists.
    TDetailIntegerFrm* detailIntegerFrm() const;

private:
    PageHost& m_host;
    QPointer<TDetailIntegerFrm> m_detailIntegerFrm;
};

// Opens the detail window on a column the analysis grids hand over.
class SeriesDetailWindows : public QObject, public SeriesDetailOpener
{
    Q_OBJECT
public:
    SeriesDetailWindows(PageHost& host, QObject* parent = nullptr);

    void ShowSeriesDetail(const HandOverSeries& series) override;

    // The window opened last, while it exists.
    TDetailIntegerFrm* detailIntegerFrm() const;

private:
    PageHost& m_host;
    QPointer<TDetailIntegerFrm> m_detailIntegerFrm;
};
