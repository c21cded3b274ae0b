#pragma once
class QWidget;

namespace gemeinsam {

// Centres a window on the screen (no owner), a window over its owner, or a control within its
// container. Without an owner the position is not clamped (a window larger than the screen gets a
// negative position, as it always did); with an owner negative values become 0.
void CenterForm(QWidget *item, QWidget *owner = nullptr);

} // namespace gemeinsam
