// The Blowfish OFB-64 stand-in and the enciphered localised-settings file.
#include "app/LocalisedSettings.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mEncryption.h"
#include "app/mProgramInfo.h"
#include "platform/plugins/BlowfishPlugin.h"
#include "platform/files/OwnFiles.h"
#include "platform/Seams.h"
#include "support/FifoAtPath.h"
#include "support/OwnFileLinks.h"
#include "support/Recorders.h"
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One Blowfish block in ECB mode straight through the library, as the published vectors give it.
QByteArray blowfishEcb(const QByteArray& key, const QByteArray& block) {
    // libgcrypt expects gcry_check_version before any cipher handle is opened; passing nullptr
    // only initialises it and skips the version comparison, so each call of this helper can make
    // it.
    gcry_check_version(nullptr);
    gcry_cipher_hd_t h = nullptr;
    // EXPECT rather than ASSERT: gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value, so a failure here is recorded and the helper still returns a
    // buffer.
    EXPECT_EQ(gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
    EXPECT_EQ(gcry_cipher_setkey(h, key.constData(), static_cast<size_t>(key.size())), 0u);
    // ECB turns each whole 8-byte block into one of the same size, so the output buffer takes the
    // input's size; every caller passes exactly one block.
    QByteArray out(block.size(), '\0');
    EXPECT_EQ(gcry_cipher_encrypt(h, out.data(), static_cast<size_t>(out.size()), block.constData(),
                                  static_cast<size_t>(block.size())),
              0u);
    gcry_cipher_close(h);
    return out;
}

// Upper-case hex matches the form of the expected strings, and std::string lets gtest print both
// sides readably when they differ.
std::string hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }

// Checks the library path alone, so the later tests can use blowfishEcb as the reference the
// plugin is measured against.
TEST(ServicesBlowfish, PublishedEcbVector) {
    EXPECT_EQ(hex(blowfishEcb(QByteArray(8, '\0'), QByteArray(8, '\0'))), "4EF997456198DD78");
}

TEST(ServicesBlowfish, OutputFeedbackKeystreamIsTheChainOfEncryptedVectors) {
    // With a zero vector the keystream is E(0), E(E(0)), ...; over zero bytes it shows as is.
    BlowfishPlugin cipher;
    // Eight NUL characters, so that the plugin's key matches the eight zero bytes given to
    // blowfishEcb below.
    cipher.SetKey(QString(8, QChar(0)));
    QByteArray iv;
    // Twenty bytes span two whole blocks and half a third (8 + 8 + 4), which is why the
    // expectation joins first, second and only the first four bytes of third.
    const QByteArray stream = cipher.DecryptOFB64(QByteArray(20, '\0'), iv);
    const QByteArray first = blowfishEcb(QByteArray(8, '\0'), QByteArray(8, '\0'));
    const QByteArray second = blowfishEcb(QByteArray(8, '\0'), first);
    const QByteArray third = blowfishEcb(QByteArray(8, '\0'), second);
    EXPECT_EQ(hex(stream), hex(first + second + third.left(4)));
    // The vector is taken by reference; after 20 bytes it is expected back at its starting value,
    // not advanced to the last keystream block.
    EXPECT_EQ(iv, QByteArray(8, '\0')) << "an empty vector starts as eight zero bytes";
}

TEST(ServicesBlowfish, RoundTripsAndVectorsMatter) {
    BlowfishPlugin cipher;
    cipher.SetKey(QStringLiteral("a key of sixteen"));
    // Twenty-one bytes, not a multiple of the 8-byte block, so a partial last block is exercised
    // and the equal sizes show that no padding is added.
    const QByteArray plain = "<tag>twenty-one bytes";
    // Runs once with an empty vector and once with an 8-byte one; both are accepted starting
    // values.
    for (const QByteArray& start : {QByteArray(), QByteArray("12345678")}) {
        // Separate copies because each call takes its vector by reference; encryption and
        // decryption must each start from the same value.
        QByteArray ivOut = start, ivBack = start;
        const QByteArray enciphered = cipher.EncryptOFB64(plain, ivOut);
        EXPECT_EQ(enciphered.size(), plain.size());
        EXPECT_NE(enciphered, plain);
        EXPECT_EQ(cipher.DecryptOFB64(enciphered, ivBack), plain);
    }
    // Each call starts from its own fresh vector, so any difference in output comes from the
    // vector alone.
    QByteArray zero, other("12345678");
    EXPECT_NE(cipher.EncryptOFB64(plain, zero), cipher.EncryptOFB64(plain, other));

    // Both vectors are empty, so only the key differs, and a wrong key must not give the plaintext
    // back.
    BlowfishPlugin otherKey;
    otherKey.SetKey(QStringLiteral("a key of seventeen"));
    QByteArray iv1, iv2;
    EXPECT_NE(otherKey.DecryptOFB64(cipher.EncryptOFB64(plain, iv1), iv2), plain);
}

// Both refusals surface as std::runtime_error: a cipher with no key set, and a 4-byte vector,
// which is neither empty nor one 8-byte block.
TEST(ServicesBlowfish, RefusedKeysAndVectorsThrow) {
    BlowfishPlugin noKey;
    QByteArray iv;
    EXPECT_THROW(noKey.DecryptOFB64("data", iv), std::runtime_error);
    BlowfishPlugin cipher;
    cipher.SetKey(QStringLiteral("key"));
    QByteArray shortIv("1234");
    EXPECT_THROW(cipher.DecryptOFB64("data", shortIv), std::runtime_error);
}

class ServicesLocalisedSettings : public ::testing::Test {
protected:
    // Order matters: resetAll clears the shared globals, sSetFileNameConstants sets the name the
    // path below is built from, and sCalculateLSKey must run before any test reads GETpLSKey.
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodebaseStd::sSetFileNameConstants();
        mProgramInfo::sCalculateLSKey();
        path = QDir(platform::dataFolder()).filePath(mCodeBaseGlv::GETpLocalisedSettingsFileName());
        // Removes any file left by an earlier run, so each test starts without one.
        QFile::remove(path);
        // The application object outlives the test, so its two addresses are saved here and put
        // back in TearDown.
        savedLocal = AppOrThrow().GETpProductWebsiteLocalised();
        savedEnglish = AppOrThrow().GETpProductWebsiteEnglish();
        // Known defaults make "the file was not used" checkable as equality with kLocalDefault and
        // kEnglishDefault.
        setDefaults();
    }
    void TearDown() override {
        QFile::remove(path);
        AppOrThrow().SETpProductWebsiteLocalised(savedLocal);
        AppOrThrow().SETpProductWebsiteEnglish(savedEnglish);
    }
    // Static and called again inside loops, because an earlier case may have replaced either
    // address.
    static void setDefaults() {
        AppOrThrow().SETpProductWebsiteLocalised(kLocalDefault);
        AppOrThrow().SETpProductWebsiteEnglish(kEnglishDefault);
    }
    // Builds the file's on-disk form: the text as UTF-8, Blowfish OFB from an empty vector under
    // the given key, then Base64.
    static QByteArray enciphered(const QString& plain, const QString& key) {
        BlowfishPlugin cipher;
        cipher.SetKey(key);
        QByteArray iv;
        return cipher.EncryptOFB64(plain.toUtf8(), iv).toBase64();
    }
    // WriteOnly truncates any earlier content, and the QFile closes when it leaves scope, so the
    // bytes are on disk before the reader runs.
    void writeFile(const QString& plain, const QString& key) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(enciphered(plain, key));
    }
    // As std::string pairs, so that EXPECT_EQ prints both addresses when a comparison fails.
    static std::pair<std::string, std::string> addresses() {
        return {AppOrThrow().GETpProductWebsiteLocalised().toStdString(),
                AppOrThrow().GETpProductWebsiteEnglish().toStdString()};
    }
    static std::pair<std::string, std::string> expected(const QString& local, const QString& english) {
        return {local.toStdString(), english.toStdString()};
    }

    static inline const QString kLocalDefault = QStringLiteral("https://default.invalid/local");
    static inline const QString kEnglishDefault = QStringLiteral("https://default.invalid/english");
    QString path, savedLocal, savedEnglish;
    // Records each message the code under test shows, with its kind and text; most tests require
    // it to stay empty.
    RecordMessages messages;
};

TEST_F(ServicesLocalisedSettings, KeyHasSixteenCharacters) {
    // The key is computed the same way each time, so a file enciphered under one computation is
    // read back under the next.
    EXPECT_EQ(mProgramInfo::GETpLSKey().size(), 16);
    const QString first = mProgramInfo::GETpLSKey();
    mProgramInfo::sCalculateLSKey();
    EXPECT_EQ(mProgramInfo::GETpLSKey(), first);
}

TEST_F(ServicesLocalisedSettings, WithoutTheFileTheDefaultsStay) {
    // A missing file is the ordinary case: nothing is read and no message appears.
    mCodebaseStd::sLocalisedSettingsFromFile();
    EXPECT_EQ(addresses(), expected(kLocalDefault, kEnglishDefault));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(ServicesLocalisedSettings, AddressesFromTheFile) {
    const QString local = QStringLiteral("https://www.example.invalid/fr/");
    const QString english = QStringLiteral("http://www.example.invalid/en/");
    struct Case {
        const char* what;
        QString plain;
        QString expectLocal, expectEnglish;
    };
    // The cases set the rules: tag names match in any letter case, the two tags may come in either
    // order with other text and line breaks around them, the value is trimmed of surrounding white
    // space, a missing tag keeps its default, and only http or https addresses with a host replace
    // a default.
    const Case cases[] = {
        {"both on one line", "<pProductWebsiteLocal>" + local + "</pProductWebsiteLocal><pProductWebsiteEnglish>" +
                                 english + "</pProductWebsiteEnglish>",
         local, english},
        {"English first, on several lines, other text around",
         "settings\n<PPRODUCTWEBSITEENGLISH>" + english + "</pproductwebsiteenglish>\n<pProductWebsiteLocal>\n" +
             local + "\n</pProductWebsiteLocal>\nend",
         local, english},
        {"only the English tag", "<pProductWebsiteEnglish>" + english + "</pProductWebsiteEnglish>", kLocalDefault,
         english},
        {"not web addresses",
         "<pProductWebsiteLocal>ftp://www.example.invalid/</pProductWebsiteLocal>"
         "<pProductWebsiteEnglish>javascript:alert(1)</pProductWebsiteEnglish>",
         kLocalDefault, kEnglishDefault},
        {"an address without a host", "<pProductWebsiteLocal>https://</pProductWebsiteLocal>", kLocalDefault,
         kEnglishDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have set either address, so each case starts from the defaults
        // again; writeFile overwrites the file each time.
        setDefaults();
        writeFile(c.plain, mProgramInfo::GETpLSKey());
        mCodebaseStd::sLocalisedSettingsFromFile();
        EXPECT_EQ(addresses(), expected(c.expectLocal, c.expectEnglish));
    }
    EXPECT_TRUE(messages.all().empty());
}

// A path that names no file is not read and is left as it is: a FIFO at the path itself (holding
// the file's text, with a writer that stays, so that reading it would wait for ever), or a link to
// any node a read must refuse. The defaults stay, without a word.
TEST_F(ServicesLocalisedSettings, APathThatIsNoFileIsNotReadAndLeftAsItIs) {
    // Enciphered under the real key, so only the kind of node at the path keeps the text from
    // being read.
    const QByteArray text = enciphered("<pProductWebsiteLocal>https://www.example.invalid/</pProductWebsiteLocal>",
                                       mProgramInfo::GETpLSKey());
    {
        FifoAtPath fifo(path, text);
        ASSERT_TRUE(fifo.ready());
        // A read that opened the FIFO would block while the writer stays; returning at once shows
        // the reader never opened it.
        EXPECT_TRUE(fifo.runsWithoutWaiting([] { mCodebaseStd::sLocalisedSettingsFromFile(); }));
        EXPECT_EQ(addresses(), expected(kLocalDefault, kEnglishDefault));
        // The FIFO is neither removed nor replaced by the attempt to read it.
        EXPECT_TRUE(fifo.stillThere());
    }
    QTemporaryDir targets;
    for (const RefusedTarget& t : refusedTargets(targets.path())) {
        SCOPED_TRACE(t.name);
        setDefaults();
        // symlink fails when its path already exists, so the previous case's link is removed
        // first.
        QFile::remove(path);
        ASSERT_EQ(::symlink(QFile::encodeName(t.path).constData(), QFile::encodeName(path).constData()), 0);
        // A listing of the target folder, compared afterwards to show that the read made or
        // changed nothing there.
        const QStringList before = folderPicture(targets.path());
        // One refused target is a FIFO in the target folder; the read must not block on it.
        EXPECT_TRUE(runsWithoutWaitingOn(targets.path() + "/fifo", [] { mCodebaseStd::sLocalisedSettingsFromFile(); }));
        EXPECT_EQ(addresses(), expected(kLocalDefault, kEnglishDefault));
        EXPECT_EQ(folderPicture(targets.path()), before);
    }
    EXPECT_TRUE(messages.all().empty());
}

// The file is read only through the user's own links below the data root: behind another user's
// link (at the file's name, at the data folder's, or reached through the user's own) it is not
// read, the defaults stay without a word, and nothing at the link's far end is made or changed.
TEST_F(ServicesLocalisedSettings, ReadOnlyThroughTheUsersOwnLinks) {
    const QString local = QStringLiteral("https://www.example.invalid/fr/");
    const QByteArray text = enciphered("<pProductWebsiteLocal>" + local + "</pProductWebsiteLocal>",
                                       mProgramInfo::GETpLSKey());
    const OwnFileLinkCases links = ownFileLinks();
    for (const OwnFileLink& c : links.cases) {
        SCOPED_TRACE(c.name);
        setDefaults();
        const PlantedLink link(c, mCodeBaseGlv::GETpLocalisedSettingsFileName(), text);
        ASSERT_TRUE(link.ready());
        const QStringList farEnd = link.farEnd();
        mCodebaseStd::sLocalisedSettingsFromFile();
        // A case is read only when its link is allowed and its target exists; an allowed link to a
        // missing file also leaves the defaults.
        const bool read = !c.refused() && c.targetExists;
        EXPECT_EQ(addresses(), expected(read ? local : kLocalDefault, kEnglishDefault));
        // The far end is compared only for refused links, since an allowed link's target is meant
        // to be read.
        if (c.refused()) {
            EXPECT_EQ(link.farEnd(), farEnd);
        }
        // The link itself must be the same afterwards in every case, refused or read.
        EXPECT_EQ(link.linkNow(), link.linkBefore());
    }
    EXPECT_TRUE(messages.all().empty());
    // Skipped link cases are reported only after the cases that could run have been checked, so
    // those checks still count.
    if (!links.skipped.empty()) GTEST_SKIP() << links.skipped;
}

TEST_F(ServicesLocalisedSettings, WrongKeyLeavesTheDefaults) {
    // Under a wrong key the deciphered bytes hold no tags, so nothing is taken and no message
    // appears.
    writeFile("<pProductWebsiteLocal>https://www.example.invalid/</pProductWebsiteLocal>",
              QStringLiteral("not the right key"));
    mCodebaseStd::sLocalisedSettingsFromFile();
    EXPECT_EQ(addresses(), expected(kLocalDefault, kEnglishDefault));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(ServicesLocalisedSettings, FailInAnyCaseShowsThePlainBoxOnce) {
    for (const char* fail : {"Fail", "FAIL", "fail"}) {
        SCOPED_TRACE(fail);
        // Cleared each round, so the count of one message belongs to this spelling alone.
        messages.clear();
        // The whole plaintext is the word, spelled in this letter case.
        writeFile(QString::fromLatin1(fail), mProgramInfo::GETpLSKey());
        mCodebaseStd::sLocalisedSettingsFromFile();
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].kind, "plain");
        EXPECT_EQ(messages.all()[0].text.toStdString(), "String Encryption Failed ...");
        EXPECT_EQ(addresses(), expected(kLocalDefault, kEnglishDefault));
    }
    BlowfishPlugin cipher;
    cipher.SetKey(QStringLiteral("k"));
    QByteArray iv;
    // fDecryptString must give the whole text "fail", in any case, back as "Fail", while "Failed"
    // stays as it is, so only an exact match counts. The iv is reused: after the first call it
    // holds the eight zero bytes an empty vector starts as, so the second call starts from the
    // same keystream.
    EXPECT_EQ(mEncryption::fDecryptString("k", cipher.EncryptOFB64("fAiL", iv).toBase64()).toStdString(), "Fail");
    EXPECT_EQ(mEncryption::fDecryptString("k", cipher.EncryptOFB64("Failed", iv).toBase64()).toStdString(), "Failed");
}

} // namespace
