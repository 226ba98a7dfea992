#pragma once
// Deciphering of the localised-settings file's text.
#include <QString>

namespace mEncryption {

// Base64 text, enciphered with Blowfish OFB-64 under the key, back to plain text. A plain text of
// "Fail" (any case) shows "String Encryption Failed ..." in the plain message box and gives "Fail".
// A cipher error (an empty key) is thrown.
QString fDecryptString(const QString& key, const QString& text);

} // namespace mEncryption
