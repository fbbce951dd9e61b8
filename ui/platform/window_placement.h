// Where the program's top-level windows open: in the middle of the screen,
// counting the frame and title bar the window manager adds around them, and
// no larger than the screen they open on.
#pragma once

class QSize;
class QWidget;

namespace orv::ui {

// Centres the window, frame included, on the available area of its screen.
// Call it when the window is shown; it centres the window again once the
// window manager has told the size of its frame, which it does only after
// the window appears (it waits for that up to about a second), so the
// window ends up centred whatever the frame.
void CentreOnScreen(QWidget& window);

// Gives the window the size `wanted`, or less where the available area of
// its screen (its parent's, before it is shown) has less room for it and
// its frame, so that a laptop's screen shows it whole.
void SizeForScreen(QWidget& window, QSize wanted);

// Whether the window, frame included, is no larger than the available area
// of its screen: a window a long text widened is not remembered so.
[[nodiscard]] bool FitsOnScreen(const QWidget& window);

// Makes the window no larger than the available area of its screen.
void FitOnScreen(QWidget& window);

} // namespace orv::ui
