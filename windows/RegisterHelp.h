#pragma once
namespace windows {
// Lets the main window's Help button and Help menu item open the Help window (starter "Help").
void registerHelp();
}
