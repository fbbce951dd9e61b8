#include "ui/main/window_state.h"

#include "ui/platform/user_settings.h"
#include "ui/platform/window_placement.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace orv::ui {
namespace {

const QString kWindowGeometryKey = QStringLiteral("MainWindow/geometry");
const QString kWindowStateKey = QStringLiteral("MainWindow/state");
const QString kHeadOpenKey = QStringLiteral("MainWindow/headWindowOpen");
// The docked head window's share of the main window's width.
const QString kHeadShareKey = QStringLiteral("MainWindow/headWindowShare");
// How long after the window is placed the window manager may still give it
// its size (maximised, on another screen): the head window keeps its share.
constexpr int kPlacingMilliseconds = 1500;

} // namespace

WindowState::WindowState(QMainWindow& window, std::function<QDockWidget*()> headDock)
    : QObject(&window)
    , m_window(window)
    , m_headDock(std::move(headDock))
{
}

bool WindowState::Restore(const std::function<void()>& openHeadWindow)
{
    UserSettings settings;
    // The head window opens again where it was when the program ended.
    if (settings.value(kHeadOpenKey).toBool())
        openHeadWindow();
    const QByteArray geometry = settings.value(kWindowGeometryKey).toByteArray();
    // Qt puts a window whose screen is gone onto one that is there; one
    // larger than its screen is made to fit, and centred. The size first,
    // so that the docks get theirs within it.
    bool placed = !geometry.isEmpty() && m_window.restoreGeometry(geometry);
    if (placed && !FitsOnScreen(m_window)) {
        FitOnScreen(m_window);
        placed = false;
    }
    (void)m_window.restoreState(settings.value(kWindowStateKey).toByteArray());
    // The window's size may come later, and the screen may not be the one
    // the pixels were remembered on: the head window keeps its share.
    if (settings.contains(kHeadShareKey)) {
        m_headShare = settings.value(kHeadShareKey).toDouble();
        KeepHeadShare();
        QTimer::singleShot(kPlacingMilliseconds, this, [this] { m_headShare.reset(); });
    }
    return placed;
}

void WindowState::KeepHeadShare()
{
    QDockWidget* dock = m_headDock();
    if (!m_headShare || dock == nullptr || dock->isHidden() || dock->isFloating())
        return;
    const int wanted = static_cast<int>(std::lround(*m_headShare * m_window.width()));
    if (std::abs(dock->width() - wanted) > 1)
        m_window.resizeDocks({dock}, {wanted}, Qt::Horizontal);
}

void WindowState::Remember() const
{
    UserSettings settings;
    // A window a long text made larger than the screen is not remembered
    // so: the next start opens it as designed.
    if (FitsOnScreen(m_window))
        settings.setValue(kWindowGeometryKey, m_window.saveGeometry());
    else
        settings.remove(kWindowGeometryKey);
    settings.setValue(kWindowStateKey, m_window.saveState());
    const QDockWidget* dock = m_headDock();
    settings.setValue(kHeadOpenKey, dock != nullptr && dock->isVisible());
    if (dock != nullptr && dock->isVisible() && !dock->isFloating() && m_window.width() > 0)
        settings.setValue(kHeadShareKey, static_cast<double>(dock->width()) / m_window.width());
    else
        settings.remove(kHeadShareKey);
}

} // namespace orv::ui
