#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class DialogService;
class DrawStore;
class Launcher;
class MainState;
class QHideEvent;
class QKeyEvent;
class QShowEvent;
struct MainSettings;

// How long every control of the main window shows its hint.
inline constexpr int MainWindowHintMs = 5000;

// What a page of the main window may ask of the shell around it.
class PageHost
{
public:
    virtual ~PageHost() = default;

    virtual QWidget* ownerWindow() = 0;
    virtual MainState& state() = 0;
    virtual DialogService& dialogs() = 0;
    virtual Launcher& launcher() = 0;
    virtual DrawStore& drawStore() = 0;
    // The common status line.
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    // Paints the status line at once, for progress texts shown while no events are processed.
    virtual void repaintStatus() = 0;
    // Reloads the draw history from the draw table; every page refreshes itself from it.
    virtual void reloadDrawHistory() = 0;
    // A fatal fault of the installation: the message, then the end of the program.
    virtual void endProgram(const QString& text, const QString& caption) = 0;
    // The program ends after a message the caller has shown.
    virtual void requestProgramEnd() = 0;
    // Starts the online draw update (at once if none runs).
    virtual void startOnlineUpdate() = 0;
};

// A menu item of the main menu (by objectName) and what it runs on the page.
struct PageMenuCommand
{
    QString item;
    std::function<void()> run;
};

// One tab of the main window's page control. The shell adds the page as a tab in the order the pages are
// registered, refreshes every page from the shared state in that order and calls the hooks below at the
// points of its life cycle.
class MainPage : public QWidget
{
    Q_OBJECT
public:
    // name: the page's objectName (TabS_Main…); caption: its tab text.
    MainPage(PageHost& host, const QString& name, const QString& caption);

    QString caption() const { return m_caption; }

    // Menu items that run this page's handlers; the shell connects them.
    virtual QList<PageMenuCommand> menuCommands() { return {}; }
    // Controls from the settings file at start-up, before the schemes and the history are loaded.
    virtual void applySettings(const MainSettings& settings) { Q_UNUSED(settings); }
    // Back into the settings at close.
    virtual void collectSettings(MainSettings& settings) const { Q_UNUSED(settings); }
    // The installation is usable: the page makes what depends on the settings read.
    virtual void startUp() {}
    // The history has been loaded for the first time.
    virtual void startUpFinished() {}
    // A small screen: the page hands the panels that go to the extra page 投注&过滤 to it.
    virtual void moveToSmallScreenPage(QWidget* extraPage) { Q_UNUSED(extraPage); }
    // The window is shown; frame: its outer size, frame included.
    virtual void windowShown() {}
    virtual void windowResized(const QSize& frame) { Q_UNUSED(frame); }
    // A key the window got while it held the focus itself; accept the event to take it.
    virtual void windowKeyDown(QKeyEvent* event) { Q_UNUSED(event); }
    // The draw history was replaced (also with an empty one).
    virtual void historyReloaded() {}
    // Makes every control the page makes only when needed (for tests that look for a control by name).
    virtual void buildAllContent() { ensureBuilt(); }
    // Makes the page's controls now if it makes them only when it is first shown.
    void ensureBuilt();

signals:
    // The controls the page makes only when needed exist now (other pages may wire into them).
    void contentMade();

public:
    // The shell's word that the history was replaced; current: the page is the shown tab. A page that
    // refreshes when shown and is not the current one only notes that its content is out of date.
    void historyChanged(bool current);
    // Brings content put off by historyChanged up to the history now (before it is read or used).
    void ensureFresh();
    bool isStale() const { return m_stale; }

protected:
    PageHost& host() const { return m_host; }
    MainState& state() const { return m_host.state(); }

    // A status text about what the page shows now. It is taken down when the page is left or calls
    // clearViewStatus (as it shows something new), unless another text has replaced it meanwhile.
    void setViewStatus(const QString& text);
    void clearViewStatus();
    // A note about what the page changed on its own, unasked (a condition or an order it had to give up). It
    // stays on the status line until the user acts on the page (a click, a key, a list turned by the wheel):
    // a hint of the page does not replace it, and a page left before that says it again when shown again. An
    // empty text takes the note away.
    void setPageNote(const QString& text);
    QString pageNote() const { return m_note; }
    // The hint of a control while the pointer is over it, on the status line; while a note of the page stands,
    // the note stays there instead (and comes back when the pointer leaves, if something else replaced it).
    void showHint(const QString& hint);
    void endHint();
    void hideEvent(QHideEvent* event) override;
    // A page whose content nobody needs before the page is seen: its refresh waits until it is shown, which
    // keeps the start-up and a reload short.
    virtual bool refreshWhenShown() const { return false; }
    // A page whose first refresh, at start-up, waits until it is shown; later loads refresh it at once.
    virtual bool startUpRefreshWhenShown() const { return false; }
    void showEvent(QShowEvent* event) override;
    // A page whose controls nobody needs before it is seen calls this in its constructor and makes them in
    // buildContent, when it is first shown or first needed; until then its hooks must not reach them.
    void buildContentWhenShown() { m_built = false; }
    virtual void buildContent() {}
    bool contentBuilt() const { return m_built; }
    // A page whose refresh reads the sizes of its controls (a grid scrolled to its end): made when shown, it is
    // laid out before its first refresh as well.
    virtual bool refreshNeedsSizes() const { return false; }

private:
    // The note on the status line, and the user's acts on the page watched, while the page is on show.
    void sayPageNote();
    // The user acted on the page: the note goes, and the hint of a control under the pointer takes its place.
    void pageActedOn();
    void watchActs(bool watch);
    bool noteStands() const { return !m_note.isEmpty() && isVisible(); }

    PageHost& m_host;
    QString m_caption;
    QString m_viewStatus;
    QString m_note;
    QString m_hint; // the hint of the control under the pointer
    QObject* m_actWatcher = nullptr;
    bool m_watching = false;
    bool m_stale = false;
    bool m_built = true;
    bool m_keepStatus = false; // the waiting refresh leaves the status line as it finds it
};
