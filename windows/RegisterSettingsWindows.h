#pragma once
// Registers the openers of the Preferences, About and window-settings windows with the main
// window's action table.
namespace windows {
void registerSettingsWindows();
}
