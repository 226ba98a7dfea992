#pragma once
// The names by which the action list, the toolbar and the menus reach the jobs the job folders
// register in the ActionTable. Both sides spell them from here: a name the two sides spelt apart
// would make a command silently do nothing.
namespace ActionNames {

// Named starters that are not list items.
namespace Starter {
inline constexpr const char* kOpenCSV = "OpenCSV";  // the open choice, by format
inline constexpr const char* kOpenTAB = "OpenTAB";
inline constexpr const char* kOpenText = "OpenText";
inline constexpr const char* kSaveChoice = "SaveChoice";  // the toolbar's Save, by pOutput
inline constexpr const char* kSaveCSV = "SaveCSV";        // the File menu's direct saves
inline constexpr const char* kSaveTAB = "SaveTAB";
inline constexpr const char* kSaveCDL = "SaveCDL";
inline constexpr const char* kSaveText = "SaveText";
inline constexpr const char* kSaveXLS = "SaveXLS";
inline constexpr const char* kPreferences = "Preferences";  // the secondary windows' openers
inline constexpr const char* kAbout = "About";
inline constexpr const char* kViewWindowSettings = "ViewWindowSettings";
inline constexpr const char* kHelp = "Help";
} // namespace Starter

// Action-list items that a double click starts at once: their jobs register under these texts.
namespace Item {
inline constexpr const char* kRemoveLeadingSpaces = "Remove Leading Spaces";
inline constexpr const char* kRemoveTrailingSpaces = "Remove Trailing Spaces";
inline constexpr const char* kRemoveLeadingAndTrailingSpaces = "Remove Leading and Trailing Spaces";
inline constexpr const char* kRemoveSelectedRows = "Remove Selected Row(s)";
inline constexpr const char* kRemovePunctuationFromEnd = "Remove Punctuation from End of Column";
inline constexpr const char* kRemoveBlankRows = "Remove Blank Rows";
inline constexpr const char* kRemoveControlCharacters = "Remove Control Characters";
inline constexpr const char* kReverseText = "Reverse Text";
inline constexpr const char* kShowDuplicateRows = "Show Duplicate Rows";
inline constexpr const char* kFindEmptyStrings = "Find Empty Strings";
inline constexpr const char* kInsertBlankRow = "Insert Blank Row";
inline constexpr const char* kUpperCase = "Format as UPPER CASE";
inline constexpr const char* kLowerCase = "Format as lower case";
inline constexpr const char* kTitleCase = "Format as Title Case";
inline constexpr const char* kHexadecimal = "Format as Hexadecimal";
inline constexpr const char* kOctal = "Format as Octal";
inline constexpr const char* kBinary = "Format as Binary";
inline constexpr const char* kTranspose = "Transpose Columns / Rows";
inline constexpr const char* kValidateEmail = "Validate Email Addresses";
} // namespace Item

// Hand-over numbers: which task a dialog's Proceed starts (pFindNumber, pInsertNumber).
namespace FindNumber {
enum : int { kReplace = 1, kContains = 2, kCount = 3, kBeginning = 4, kOnly = 5 };
}

namespace InsertNumber {
enum : int {
    kAtBeginning = 1, kAtEnd = 2,
    kRemoveText = 3, kRemoveFromStart = 4, kRemoveFromEnd = 5, kRemoveBefore = 6, kRemoveAfter = 7,
    kPadLeft = 8, kPadRight = 9, kPadBoth = 10,  // align right, left, centre
};
}

// The columns dialog has one task.
inline constexpr int kColumnsNumber = 1;

} // namespace ActionNames
