// The main window's place, size and state as the user left it at the last
// end, kept in the user's settings: the geometry (only where it fits on
// the screen), the docks and toolbars, whether the head window was open and
// its share of the window's width, which it keeps while the window manager
// is still placing the window.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

class QDockWidget;
class QMainWindow;

namespace orv::ui {

class WindowState : public QObject {
    Q_OBJECT

public:
    // `headDock` gives the head window's dock, null until it is made.
    WindowState(QMainWindow& window, std::function<QDockWidget*()> headDock);

    // Places the window as remembered, with the head window opened by
    // `openHeadWindow` where it was open; false when no place is
    // remembered or the one remembered does not fit on the screen.
    [[nodiscard]] bool Restore(const std::function<void()>& openHeadWindow);
    void Remember() const;
    // The docked head window takes its remembered share of the window's
    // width while the window is being placed.
    void KeepHeadShare();

private:
    QMainWindow& m_window;
    std::function<QDockWidget*()> m_headDock;
    std::optional<double> m_headShare; // while the window is being placed
};

} // namespace orv::ui
