#pragma once
// A small badge over the program's icon (the window icon stands in for a dock icon).
namespace platform {

enum class DockBadge { Note, Caution };

// Paints the badge over the icon as it is now, so a second badge lands on the first.
void drawDockBadge(DockBadge badge);
// Puts back the icon the program had before its first badge; nothing when none is shown.
void resetDockIcon();
bool dockBadgeShown();

} // namespace platform
