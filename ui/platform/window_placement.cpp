#include "ui/platform/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace orv::ui {
namespace {

// How long to wait for the window manager's frame before centring again,
// and how many times to wait for it at most.
constexpr int kFrameWaitMilliseconds = 150;
constexpr int kFrameWaits = 6;

// Centres the window with its frame; false while no frame is known yet (a
// window without one, such as the splash, is centred again a few times,
// which moves it nowhere).
bool CentreNow(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return true;
    // The frame geometry includes the window manager's frame once it is
    // known; move() places the frame's top-left corner. Right after the
    // window manager takes the window in, Qt can report its new frame's
    // placeholder size (1 x 1): then the client area is the better guess.
    QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const bool known = frame.contains(client) && frame != client;
    if (!frame.contains(client))
        frame = client;
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
    return known;
}

void CentreOnceFramed(QPointer<QWidget> target, int waitsLeft)
{
    QTimer::singleShot(kFrameWaitMilliseconds, target, [target, waitsLeft] {
        if (target && target->isVisible() && !CentreNow(*target) && waitsLeft > 1)
            CentreOnceFramed(target, waitsLeft - 1);
    });
}

QSize AvailableSize(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace

bool FitsOnScreen(const QWidget& window)
{
    const QSize available = AvailableSize(window);
    return !available.isValid() || available.expandedTo(window.frameGeometry().size()) == available;
}

void FitOnScreen(QWidget& window)
{
    const QSize available = AvailableSize(window);
    if (!available.isValid())
        return;
    // The frame's own size is kept off the client's.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(window.size().boundedTo(available - frame));
}

void CentreOnScreen(QWidget& window)
{
    CentreNow(window);
    CentreOnceFramed(&window, kFrameWaits);
}

void SizeForScreen(QWidget& window, QSize wanted)
{
    const QWidget* placed = window.parentWidget() != nullptr ? window.parentWidget() : &window;
    const QScreen* screen = placed->screen() ? placed->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window.resize(wanted);
        return;
    }
    // The frame the window manager adds, once it is known; before, a title
    // bar's height and a border's width as the style draws them.
    QSize frame = window.frameGeometry().size() - window.size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame = QSize(2 * border,
                      window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    window.resize(wanted.boundedTo(screen->availableGeometry().size() - frame));
}

} // namespace orv::ui
