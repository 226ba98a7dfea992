#pragma once
// What assistive technology (a screen reader, through Qt's accessibility) sees of a TextArea: an
// editable multi-line text with the name of its label or group box, its text read by characters
// (whole grapheme clusters), words, sentences, rows on screen, paragraphs or whole, its cursor and
// selection to read and set, and edits that pass through the box as the user's own.

namespace platform {

// Makes Qt answer with that interface for every TextArea; once for the program, later calls do
// nothing. Each TextArea calls it as it is made.
void installTextAreaAccessible();

} // namespace platform
